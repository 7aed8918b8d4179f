#pragma once

#include <QString>

namespace vellora {

// Rules for the file names the storage wrappers accept and make.
class FileNames
{
public:
    // A free name in the folder for the wanted one: the name itself when no file has it, else
    // "stem (n).ext" with the smallest free n from 1, so the extension is kept. A folder of the
    // name does not count as taken.
    static QString UniqueFileName(const QString& directory, const QString& fileName);

    // True for a plain name inside one folder: not empty, not "." or "..", no "/" and no NUL.
    static bool IsBareFileName(const QString& name);
    // Raises ArgumentError unless the name is bare: names may come from archives and servers, and
    // must not reach outside the folder they are meant for.
    static void CheckBareFileName(const QString& name);

    // The folder and the name joined by one slash.
    static QString Join(const QString& directory, const QString& name);
};

} // namespace vellora
