/*
 * Creates the built-in resources before pointing active_ at them, an order fixed by the members'
 * declaration.
 */
#include "active_resources.h"

namespace vellantorium {

ActiveResources::ActiveResources() : builtin_(MakeBuiltinResources()), active_(builtin_.get()) {}

}  // namespace vellantorium
