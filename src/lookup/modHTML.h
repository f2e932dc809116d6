#pragma once
// Character references in the metadata service's XML: escaping tag values for a request, and decoding the
// numeric and named references of reply values. Characters taken by code use the Windows-1252 code page.
// Pure functions; any thread.

#include <QString>

namespace modHTML {

// "&", double quote, "'", "<" and ">" become "&amp;", "&quot;", "&apos;", "&lt;", "&gt;"; nothing else changes.
QString EncodeEntities(const QString& text);

// Decimal references "&#0;" to "&#255;" first, then the named references of the lookup's table, each name a
// whole-text replacement in table order. Whatever is not decoded stays as it is.
QString DecodeEntities(const QString& text);

// The character that Windows-1252 code `code` (0 to 255) stands for.
QChar CharOfAnsiCode(int code);

} // namespace modHTML
