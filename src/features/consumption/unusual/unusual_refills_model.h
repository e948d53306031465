#pragma once

#include "features/consumption/unusual/unusual_refills.h"

#include <QtQml/qqmlregistration.h>
#include <QAbstractListModel>
#include <vector>

// The ranked unusual refills for QML's list, as the filter leaves them: each row's texts in the active
// language, its direction and its seven-month line.
class UnusualRefillsModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by the unusual refills' state")
    Q_PROPERTY(int count READ rowCount NOTIFY countChanged)

public:
    enum Role {
        OperatorNameRole = Qt::UserRole + 1,
        ItemNameRole,
        // "12.0 g", "1.2 kg"
        PerVisitRole,
        UsualPerVisitRole,
        // "-33.3 %", with the locale's decimal mark
        ChangeRole,
        VisitsRole,
        OverRole,
        // "over" or "under", in the active language: the arrow's word
        DirectionRole,
        ComparedWithOthersRole,
        // Seven numbers, oldest first, each between 0 and 1 of the line's height; -1 for a month
        // without a figure.
        LineRole,
        AccessibleTextRole,
    };
    Q_ENUM(Role)

    explicit UnusualRefillsModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    void setRefills(std::vector<unusual_refills::UnusualRefill> refills);
    const std::vector<unusual_refills::UnusualRefill>& refills() const { return refills_; }
    // Rows whose operator or ingredient holds the text, accents and case aside.
    void setFilterText(const QString& text);
    const QString& filterText() const { return filterText_; }
    // The refill a shown row stands for; null outside the rows.
    const unusual_refills::UnusualRefill* shownRefill(int row) const;
    // The texts follow the active language.
    void refreshTexts();

signals:
    void countChanged();

private:
    void rebuild();

    std::vector<unusual_refills::UnusualRefill> refills_;
    QString filterText_;
    // Indexes into refills_ of the rows shown.
    std::vector<std::size_t> shown_;
};
