/*
 * Abstract access to clipboard text, so callers need no concrete clipboard.
 */
#pragma once

#include <QString>

class Clipboard {
public:
    virtual ~Clipboard() = default;
    virtual void setText(const QString& text) = 0;
    virtual QString text() const = 0;
};
