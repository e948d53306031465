#pragma once

#include <QColor>
#include <QString>
#include <functional>
#include <memory>

class AnalysisServices;
class MonthChoice;
class MonthViewState;

// One view of the dashboard, declared once: how it is named on screen (its title, its sidebar entry,
// its home card), the QML type that fills the content area, and for a view of a month its files, the
// formats it exports and how the command line makes its state. The dashboard, the home page, the
// month views themselves and `pellmore export` all read it; the list of views is in
// features/dashboard/states/view_list.cpp.
//
// Texts are marked with QT_TRANSLATE_NOOP("Views", …) and translated as they are read, so that they
// follow the active language.
struct ViewDescription {
    // The formats a month view exports, as flags.
    enum Export : unsigned { csv = 1, pdf = 2, xlsx = 4 };
    using Create = std::function<std::unique_ptr<MonthViewState>(AnalysisServices&, MonthChoice&)>;

    // Names the view in code and tests: the dashboard selects it by this name, its sidebar entry is
    // "<name>Entry" and its home card "<name>Card".
    QString name{};
    // The header's title, also the printed report's and the workbook sheet's.
    const char* title = nullptr;
    // The sidebar entry's label, when it is not the title.
    const char* sidebarLabel = nullptr;
    // The home card's subtitle; a view without one has no card.
    const char* cardSubtitle = nullptr;
    // A symbol of the Icons singleton, by its property name.
    QString symbol{};
    QColor accent{};
    // The QML type that fills the content area when the view is chosen.
    QString content{};
    // Listed below the month selector rather than with the analyses.
    bool inFooter = false;

    // A view of a month only. Its files' name before the period: "by_operator_".
    QString fileNamePrefix{};
    unsigned exports = 0;
    // `pellmore export <commandName>`, and the line that `--help` gives it (the file name follows).
    QString commandName{};
    QString commandHelp{};
    Create create{};

    // The `create` of a view whose state is `State`.
    template <typename State>
    static Create creating() {
        return [](AnalysisServices& services, MonthChoice& chosenMonth) -> std::unique_ptr<MonthViewState> {
            return std::make_unique<State>(services, chosenMonth);
        };
    }

    QString translatedTitle() const;
    QString translatedSidebarLabel() const;
    // Empty for a view without a card.
    QString translatedCardSubtitle() const;
};
