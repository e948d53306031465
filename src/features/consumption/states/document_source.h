#pragma once

#include "core/async/reading_thread.h"
#include "core/http/transport_error.h"
#include "features/consumption/states/analysis_source.h"
#include "services/documents/item_lookup.h"
#include "services/month_source.h"

#include <QDateTime>
#include <functional>
#include <memory>
#include <optional>
#include <stop_token>
#include <type_traits>
#include <utility>

// A source whose month is one document of the month source: the loading and keeping that every view
// does the same way. `fetch` is the month source's call for the document.
template <typename Document, QCoro::Task<MonthSource::Answer<Document>> (MonthSource::*fetch)(
                                 int, int, std::stop_token, MonthSource::Early<Document>, bool)>
class DocumentSource : public AnalysisSource {
public:
    QCoro::Task<> load(ViewLoad& load, MonthSource& months, int year, int month, bool refresh,
                       std::function<void(bool replacing)> loaded) override {
        co_await load.run(
            [this, &months, year, month, refresh, loaded](std::stop_token stop) {
                return ask(months, year, month, refresh, std::move(stop), loaded);
            },
            [this, &months, year, month, loaded](MonthSource::Answer<Document> answer) {
                const bool replacing = document_ != nullptr;
                ReadingThread::dispose(std::exchange(document_, std::move(answer.value)));
                freshness_ = {answer.keptAt, answer.offline, false};
                if (!answer.keptAt) {
                    keep(months, year, month, *document_);
                }
                loaded(replacing);
            });
    }
    // A large month is millions of small blocks: they are freed on the reading thread.
    ~DocumentSource() override { DocumentSource::clear(); }
    void clear() override {
        ReadingThread::dispose(std::exchange(document_, nullptr));
        freshness_ = {};
    }
    bool isLoaded() const override { return document_ != nullptr; }
    Freshness freshness() const override { return freshness_; }

protected:
    // Whatever else a document fresh from the back office is good for.
    virtual void keep(MonthSource& /*months*/, int /*year*/, int /*month*/, const Document& /*document*/) {}
    // Only while isLoaded().
    const Document& document() const { return *document_; }
    // The same, for what is made of it on the reading thread while the view goes on (an export): the
    // document is never changed, and the last owner frees it.
    std::shared_ptr<const Document> sharedDocument() const { return document_; }

private:
    // The month's answer; a kept copy shows meanwhile. A month that has no answer to show leaves
    // nothing shown, the kept copy included (a refused key, a month no longer served).
    QCoro::Task<MonthSource::Answer<Document>> ask(MonthSource& months, int year, int month, bool refresh,
                                                   std::stop_token stop, std::function<void(bool)> loaded) {
        MonthSource::Early<Document> early = [this, stop, loaded](std::shared_ptr<const Document> kept,
                                                                  QDateTime fetchedAt) {
            if (stop.stop_requested()) {
                return;
            }
            ReadingThread::dispose(std::exchange(document_, std::move(kept)));
            freshness_ = {fetchedAt, false, true};
            loaded(false);
        };
        QCoro::Task<MonthSource::Answer<Document>> asking =
            (months.*fetch)(year, month, stop, std::move(early), refresh);
        MonthSource::Answer<Document> answer = co_await std::move(asking);
        if (answer.outcome == MonthSource::Outcome::value) {
            co_return answer;
        }
        if (!stop.stop_requested() && document_) {
            clear();
            loaded(false);
        }
        if (answer.failure) {
            std::rethrow_exception(answer.failure);
        }
        throw TransportError::cancelled();
    }

    std::shared_ptr<const Document> document_;
    Freshness freshness_;
};

// A source whose document lists one record per ingredient with its weeks (the week-grid views): the
// panel, summary, grid and drill-down all start from the selected ingredient's record.
template <typename Document, QCoro::Task<MonthSource::Answer<Document>> (MonthSource::*fetch)(
                                 int, int, std::stop_token, MonthSource::Early<Document>, bool)>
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
