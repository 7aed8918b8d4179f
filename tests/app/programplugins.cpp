// The program's own QML modules, linked statically: each program test imports them once here.
#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(Vellora_UIPlugin)
Q_IMPORT_QML_PLUGIN(Vellora_StylePlugin)
Q_IMPORT_QML_PLUGIN(Vellora_AppPlugin)
