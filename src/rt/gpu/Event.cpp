/*
 * Builds an event, moving its type and data into place.
 */
#include "rt/gpu/Event.h"

namespace rt::gpu {

Event::Event(std::string type, bool bubbles, std::any data)
    : _type(std::move(type)), _bubbles(bubbles), _data(std::move(data)) {}

}
