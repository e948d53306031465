/*
 * Turns the one contact address into clipboard text or a mail link, each handed to a service
 * looked up at the call.
 */
#include "shared/about/contact.h"

#include "core/platform/clipboard.h"
#include "core/platform/url_opener.h"
#include "core/services/service_registry.h"

#include <QUrl>

Contact::Contact(QObject* parent) : QObject(parent) {}

// Encoding keeps an & in the subject, sent as %26, from starting another field.
QString Contact::mailtoLink(const QString& address, const QString& subject) {
    return QStringLiteral("mailto:") + address + QStringLiteral("?subject=") +
           QString::fromLatin1(QUrl::toPercentEncoding(subject));
}

void Contact::copyAddress() const {
    ServiceRegistry::instance().find<Clipboard>().setText(address());
}

void Contact::sendMail(const QString& subject) const {
    ServiceRegistry::instance().find<UrlOpener>().open(QUrl(mailtoLink(address(), subject)));
}
