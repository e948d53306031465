#pragma once

#include <QtQml/qqmlregistration.h>
#include <QAbstractListModel>
#include <QHash>
#include <QPointer>
#include <QQmlComponent>
#include <vector>

struct ViewDescription;

// The list of views as the dashboard's QML shows it: one part of it (the sidebar's analyses, its
// footer, or the home page's cards), each row a view's name, label, symbol and card, in the active
// language; and the component that fills the content area for a view.
class DashboardViewsModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(Part part READ part WRITE setPart NOTIFY partChanged)

public:
    enum class Part { Analyses, Footer, Cards };
    Q_ENUM(Part)
    enum Role {
        NameRole = Qt::UserRole + 1,
        LabelRole,
        TitleRole,
        // The name of the symbol in the Icons singleton.
        SymbolNameRole,
        CardSubtitleRole,
        AccentRole,
    };

    explicit DashboardViewsModel(QObject* parent = nullptr);

    Part part() const { return part_; }
    void setPart(Part part);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // What fills the content area for the view named so (home for a name without a view); made once
    // per type, in this model's engine.
    Q_INVOKABLE QQmlComponent* content(const QString& name);

signals:
    void partChanged();

private:
    void rebuild();

    Part part_ = Part::Analyses;
    std::vector<const ViewDescription*> shown_;
    QHash<QString, QPointer<QQmlComponent>> components_;
};
