#include <QtQml/qqmlextensionplugin.h>

// The QML tests of the calendar share the program's Qt Quick Test main; this brings in the module.
Q_IMPORT_QML_PLUGIN(Vellora_CalendarPlugin)
