#pragma once

#include <QtQml/qqml.h>

// One line per C++ type that QML names under the type's own name, registered from here because the
// types themselves need Qt Core only. moc expands these (the targets list them in
// AUTOMOC_MACRO_NAMES), so qmltyperegistrar and the QML tooling see every type as if written out.
#define VELLORA_QML_TYPE(TYPE)                                                                               \
    struct TYPE##Foreign                                                                                     \
    {                                                                                                        \
        Q_GADGET                                                                                             \
        QML_FOREIGN(vellora::TYPE)                                                                           \
        QML_NAMED_ELEMENT(TYPE)                                                                              \
    }

// A type QML uses but never makes; REASON is the error a QML file that tries gets.
#define VELLORA_QML_UNCREATABLE_TYPE(TYPE, REASON)                                                           \
    struct TYPE##Foreign                                                                                     \
    {                                                                                                        \
        Q_GADGET                                                                                             \
        QML_FOREIGN(vellora::TYPE)                                                                           \
        QML_NAMED_ELEMENT(TYPE)                                                                              \
        QML_UNCREATABLE(REASON)                                                                              \
    }
