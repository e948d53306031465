#pragma once

#include "features/consumption/grids/status_presentation.h"

#include <QtQml/qqmlregistration.h>
#include <QAbstractListModel>
#include <optional>

// The threshold chips beside a drill-down's week heading, for QML: the elevated one and the critical
// one, or none.
class ThresholdChipsModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by a view's state")

public:
    enum Role {
        TextRole = Qt::UserRole + 1,
        // The level's colour, for its text.
        LevelColorRole,
        BackgroundRole,
    };
    Q_ENUM(Role)

    explicit ThresholdChipsModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // Changes the chips only where they differ: a drill-down of the same week keeps them.
    void setChips(const std::optional<ThresholdChips>& chips);

private:
    std::vector<ThresholdChip> chips_;
};
