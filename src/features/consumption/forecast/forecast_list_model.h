#pragma once

#include "features/consumption/forecast/forecast_rows.h"

#include <QtQml/qqmlregistration.h>
#include <QAbstractListModel>
#include <optional>
#include <vector>

// The forecasts for QML's list, in the panel's order, as the filter leaves them: each row's figures by
// the quantity rule and its category, which the list's sections show.
class ForecastListModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by the forecast's state")
    Q_PROPERTY(int count READ rowCount NOTIFY countChanged)

public:
    enum Role {
        ItemNameRole = Qt::UserRole + 1,
        CategoryRole,
        CategoryIconRole,
        // "12.5 kg", "10.1 kg – 14.2 kg"; empty without a forecast
        ExpectedRole,
        IntervalRole,
        LastMonthRole,
        SameMonthLastYearRole,
        // Empty until the month forecast is over.
        ActualRole,
        SelectedRole,
        AccessibleTextRole,
        // The first shown row of its category, which heads the category.
        FirstOfCategoryRole,
    };
    Q_ENUM(Role)

    explicit ForecastListModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    void setRows(std::vector<ForecastRow> rows);
    const std::vector<ForecastRow>& rows() const { return rows_; }
    // Rows whose ingredient holds the text, accents and case aside.
    void setFilterText(const QString& text);
    const QString& filterText() const { return filterText_; }
    void setSelectedItem(const std::optional<QString>& itemName);
    // The row an ingredient is shown in, -1 when it is not.
    Q_INVOKABLE int rowOf(const QString& itemName) const;
    // The forecast a shown row stands for; null outside the rows.
    const ForecastRow* shownRow(int row) const;
    // The texts follow the active language.
    void refreshTexts();

signals:
    void countChanged();

private:
    void rebuild();

    std::vector<ForecastRow> rows_;
    // Indexes into rows_ of the rows the filter keeps.
    std::vector<std::size_t> shown_;
    QString filterText_;
    std::optional<QString> selected_;
};
