/*
 * Tracks the objects drawn through a filter and passes a change of its effect on as redraw
 * requests.
 */
#include "rt/gpu/Filter.h"
#include <algorithm>
#include "rt/gpu/DisplayObject.h"

namespace rt::gpu {

void Filter::changed() {
    for (DisplayObject* object : _shownOn) object->setRequiresRedraw();
}

void Filter::showOn(DisplayObject* object) { _shownOn.push_back(object); }

void Filter::forget(DisplayObject* object) { std::erase(_shownOn, object); }

}
