#pragma once

#include "core/async/reading_thread.h"
#include "features/consumption/states/analysis_source.h"
#include "services/api_service.h"
#include "services/documents/item_lookup.h"

#include <memory>
#include <optional>
#include <stop_token>
#include <type_traits>
#include <utility>

// A source whose month is one document read by one client call: the loading and keeping that every
// view does the same way. `fetch` is the client's call for the document.
template <typename Document, QCoro::Task<Document> (ApiService::*fetch)(int, int, std::stop_token)>
class DocumentSource : public AnalysisSource {
public:
    QCoro::Task<> load(ViewLoad& load, ApiService& api, MonthTotalsCache& monthTotals, int year, int month,
                       std::function<void()> loaded) override {
        co_await load.run(
            [&api, year, month](std::stop_token stop) { return (api.*fetch)(year, month, stop); },
            [this, &monthTotals, year, month, loaded = std::move(loaded)](Document document) {
                document_ = std::make_shared<const Document>(std::move(document));
                keep(monthTotals, year, month, *document_);
                loaded();
            });
    }
    // A large month is millions of small blocks: they are freed on the reading thread.
    ~DocumentSource() override { DocumentSource::clear(); }
    void clear() override { ReadingThread::dispose(std::exchange(document_, nullptr)); }
    bool isLoaded() const override { return document_ != nullptr; }

protected:
    // Whatever else the loaded document is good for.
    virtual void keep(MonthTotalsCache& /*monthTotals*/, int /*year*/, int /*month*/,
                      const Document& /*document*/) {}
    // Only while isLoaded().
    const Document& document() const { return *document_; }
    // The same, for what is made of it on the reading thread while the view goes on (an export): the
    // document is never changed, and the last owner frees it.
    std::shared_ptr<const Document> sharedDocument() const { return document_; }

private:
    std::shared_ptr<const Document> document_;
};

// A source whose document lists one record per ingredient with its weeks (the week-grid views): the
// panel, summary, grid and drill-down all start from the selected ingredient's record.
template <typename Document, QCoro::Task<Document> (ApiService::*fetch)(int, int, std::stop_token)>
class ItemDocumentSource : public DocumentSource<Document, fetch> {
public:
    using Item = std::remove_cvref_t<decltype(std::declval<const Document&>().items().front())>;

    std::vector<IngredientEntry> entries() const override {
        std::vector<IngredientEntry> entries;
        entries.reserve(this->document().items().size());
        for (const Item& item : this->document().items()) {
            entries.push_back(entryOf(item));
        }
        return entries;
    }
    // None when the month does not list the ingredient.
    std::optional<IngredientEntry> summary(const QString& itemName) const override {
        const Item* item = find(itemName);
        return item ? std::optional(entryOf(*item)) : std::nullopt;
    }
    GridTable grid(const QString& itemName, const std::optional<ChosenCell>& chosen,
                   const AnalysisGridTexts& texts) const override {
        const Item* item = find(itemName);
        return item ? gridOf()(*item, chosen, texts) : GridTable{};
    }
    AnalysisSource::ReportGridMaker reportGridMaker(const AnalysisGridTexts& texts) const override {
        return [month = this->sharedDocument(), texts, gridOf = gridOf()](const QString& itemName) {
            const Item* item = findItemNamed(month->items(), itemName);
            return item ? gridOf(*item, std::nullopt, texts) : GridTable{};
        };
    }
    std::optional<MachinesDrillDown> drillDown(const QString& itemName, const ChosenCell& chosen,
                                               const DrillDownTexts& texts) const override {
        const Item* item = find(itemName);
        return item ? buildMachinesDrillDown(*item, chosen, texts) : std::nullopt;
    }

protected:
    using GridOf = GridTable (*)(const Item& item, const std::optional<ChosenCell>& chosen,
                                 const AnalysisGridTexts& texts);

    virtual IngredientEntry entryOf(const Item& item) const = 0;
    // How the view lays out an ingredient's grid: a plain function, which the printed month calls on
    // the reading thread.
    virtual GridOf gridOf() const = 0;

private:
    const Item* find(const QString& itemName) const {
        return findItemNamed(this->document().items(), itemName);
    }
};
