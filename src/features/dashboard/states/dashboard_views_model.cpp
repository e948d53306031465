/*
 * Serves one part of the list of views to QML as rows, and makes the components that fill the
 * content area. rebuild filters the list by the current part into shown_, which rowCount and data
 * then read. The rows point at the shared descriptions and hold no text of their own, so labels
 * are translated at the moment they are read.
 */
#include "features/dashboard/states/dashboard_views_model.h"

#include "features/dashboard/states/view_list.h"
#include "l10n/language_manager.h"

#include <QQmlEngine>

DashboardViewsModel::DashboardViewsModel(QObject* parent) : QAbstractListModel(parent) {
    rebuild();
    connect(&LanguageManager::instance(), &LanguageManager::languageChanged, this, [this] {
        // The rows stay the same and only their texts change, so no reset is needed. Without rows
        // there is no valid first or last index to report.
        if (!shown_.empty()) {
            emit dataChanged(index(0), index(static_cast<int>(shown_.size()) - 1));
        }
    });
}

void DashboardViewsModel::setPart(Part part) {
    if (part_ != part) {
        // rebuild reads part_, so the new part has to be stored first.
        part_ = part;
        rebuild();
        emit partChanged();
    }
}

void DashboardViewsModel::rebuild() {
    beginResetModel();
    shown_.clear();
    for (const ViewDescription* view : view_list::all()) {
        // Cards takes the views that have a card subtitle. For the other parts inFooter must match
        // the question "is this the footer?": About, with inFooter true, passes for Footer and
        // fails for Analyses.
        const bool shown =
            part_ == Part::Cards ? view->cardSubtitle != nullptr : view->inFooter == (part_ == Part::Footer);
        if (shown) {
            shown_.push_back(view);
        }
    }
    endResetModel();
}

int DashboardViewsModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(shown_.size());
}

QVariant DashboardViewsModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount()) {
        return {};
    }
    const ViewDescription& view = *shown_[static_cast<std::size_t>(index.row())];
    switch (role) {
        case NameRole:
            return view.name;
        case LabelRole:
            return view.translatedSidebarLabel();
        case TitleRole:
            return view.translatedTitle();
        case SymbolNameRole:
            return view.symbol;
        case CardSubtitleRole:
            return view.translatedCardSubtitle();
        case AccentRole:
            return view.accent;
        default:
            return {};
    }
}

QHash<int, QByteArray> DashboardViewsModel::roleNames() const {
    return {{NameRole, "name"},
            {LabelRole, "label"},
            {TitleRole, "title"},
            {SymbolNameRole, "symbolName"},
            {CardSubtitleRole, "cardSubtitle"},
            {AccentRole, "accent"}};
}

QQmlComponent* DashboardViewsModel::content(const QString& name) {
    const ViewDescription* view = view_list::find(name);
    if (!view) {
        view = &view_list::home();
    }
    // Keyed by content type, not by view name, so views with the same content would share a
    // component. The reference lets the assignment below fill the cache entry directly.
    QPointer<QQmlComponent>& component = components_[view->content];
    // The QPointer turns null if the component is deleted elsewhere, and the next call then makes
    // a new one.
    if (!component) {
        QQmlEngine* engine = qmlEngine(this);
        // A model that was not created by QML has no engine. The entry stays null, so a later call
        // tries again.
        if (!engine) {
            return nullptr;
        }
        component = new QQmlComponent(engine, this);
        // The type is found through the module, as a view's file would name it.
        component->setData("import Pellmore\n" + view->content.toUtf8() + " {}\n", QUrl());
    }
    return component;
}
