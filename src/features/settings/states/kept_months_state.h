#pragma once

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QString>
#include <memory>

class MonthSource;
class MonthStore;

// What the About page says of the months kept on this computer, and its button that forgets them.
// The size is of every account's months in the folder: the button forgets them all.
class KeptMonthsState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // "14.2 MB of figures kept, …", or that none are kept.
    Q_PROPERTY(QString sizeText READ sizeText NOTIFY changed)
    Q_PROPERTY(bool hasKept READ hasKept NOTIFY changed)

public:
    // The application's month source.
    explicit KeptMonthsState(QObject* parent = nullptr);
    explicit KeptMonthsState(MonthSource& source, QObject* parent = nullptr);
    ~KeptMonthsState() override;

    QString sizeText() const;
    bool hasKept() const { return bytes_ > 0; }
    qint64 bytes() const { return bytes_; }

    // Reads the size again.
    Q_INVOKABLE void update();
    // Deletes every kept month. False when the folder could not be written: they are still there.
    Q_INVOKABLE bool forget();

signals:
    void changed();

private:
    // The session's store; without a session, the folder's, when there is one.
    MonthStore* store();

    MonthSource* source_;
    std::unique_ptr<MonthStore> folderStore_;
    qint64 bytes_ = 0;
};
