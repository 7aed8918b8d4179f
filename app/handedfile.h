#pragma once

#include <QByteArray>
#include <QString>

namespace vellora::HandedFile {

// A file handed to the program under a name that is no UTF-8 text (made on an older system or a
// memory stick) cannot be named by a QString: decoding loses the bytes that make its name.
// Answers the path to open for the raw command-line argument: the argument itself when it decodes
// without loss, else a symbolic link of a readable name in linkFolder (made this user's alone)
// that points to the raw name and keeps its ending, so that the file is routed by its kind. The
// decoded argument when no link can be made.
QString UsablePath(const QByteArray& raw, const QString& linkFolder);

} // namespace vellora::HandedFile
