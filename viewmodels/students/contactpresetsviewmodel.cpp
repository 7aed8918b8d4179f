/*
 * Fills the list of offered contact names from the text resources once, on construction; the names
 * keep the order given here.
 */
#include "viewmodels/students/contactpresetsviewmodel.h"

#include "localization/resources.h"

namespace vellora {

ContactPresetsViewModel::ContactPresetsViewModel(QObject* parent)
    : QObject(parent)
    , m_items{Resources::ContactPresetParents(), Resources::ContactPresetStudent(),
              Resources::ContactPresetFather(), Resources::ContactPresetMother(),
              Resources::ContactPresetFurther()}
{}

} // namespace vellora
