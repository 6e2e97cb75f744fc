#pragma once

#include <QByteArray>
#include <QString>

// Windows-1252, the code page of templates and story files.
namespace Cp1252 {

// Every byte decodes: the five bytes the code page leaves unassigned become
// the C1 control of the same value, as Windows does.
QString decode(const QByteArray &bytes);
QChar decode(char byte);

// True when the character has a byte of its own in Windows-1252.
bool canEncode(QChar c);
// The character's byte; '?' for one the code page cannot hold.
char encode(QChar c);
QByteArray encode(const QString &text);

} // namespace Cp1252
