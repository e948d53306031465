#pragma once

#include <QUrl>

// Opens a URL (a web page, a "mailto:" link) with the system's default handler.
class UrlOpener {
public:
    virtual ~UrlOpener() = default;
    virtual bool open(const QUrl& url) = 0;
};
