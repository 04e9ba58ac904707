/*
 * Reduces trigger callbacks to one flag, whichever collider reported them.
 */
#include "vehicles/pelvark/contact_provider.h"

namespace pelvark {

void ContactProvider::OnTriggerStay(engine::Collider&) { contact_ = true; }

void ContactProvider::OnTriggerExit(engine::Collider&) { contact_ = false; }

}  // namespace pelvark
