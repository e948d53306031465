#pragma once

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QString>

// The maker's contact address and what the about page does with it.
class Contact : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString address READ address CONSTANT)

public:
    static constexpr auto kAddress = "contact@pellmore.example";

    explicit Contact(QObject* parent = nullptr);

    static QString address() { return QString::fromLatin1(kAddress); }
    // "mailto:" + address + "?subject=" + subject, the subject percent-encoded (blanks as %20).
    static QString mailtoLink(const QString& address, const QString& subject);

    // Puts exactly the address on the clipboard.
    Q_INVOKABLE void copyAddress() const;
    // Opens a new message in the user's mail program; nothing happens when there is none.
    Q_INVOKABLE void sendMail(const QString& subject) const;
};
