/*
 * Reads, compares and copies one object definition; the record has no field tags, so the reading
 * order is the format itself.
 */
#include "item/objframe/ObjFrameCollectionItem.h"

#include "item/ItemStream.h"

void ObjFrameCollectionItem::loadFromStream(ItemStream& bytes, int version) {
    name = bytes.readString();
    genRect = bytes.readRect();
    genAmount = bytes.readDouble();
    genOneTime = bytes.readBool();
    trackType = bytes.readInt32();
    trackXMin = bytes.readDouble();
    trackXMax = bytes.readDouble();
    trackYMin = bytes.readDouble();
    trackYMax = bytes.readDouble();
    trackAddX = bytes.readDouble();
    trackAddY = bytes.readDouble();
    clipRect = bytes.readRect();
    imageFlipDisabled = bytes.readBool();
    trackFlipDisabled = bytes.readBool();
    freeOnTransparent = bytes.readBool();
    freeOnOutBounds = bytes.readBool();
    // A version 100 record has no such byte; reading one would shift the sequence that follows.
    if (version >= 101) farSide = bytes.readBool();
    frames.loadFrom(bytes, version);
}

bool ObjFrameCollectionItem::equals(const ObjFrameCollectionItem& other) const {
    return values() == other.values() && genRect.isEqual(other.genRect) && clipRect.isEqual(other.clipRect) &&
           frames.equals(other.frames);
}

void ObjFrameCollectionItem::assign(const ObjFrameCollectionItem& other) {
    // Both sides are tuples of references, so this one assignment writes through to every field
    // listed in values(); trackType, left out there, is copied next.
    values() = other.values();
    trackType = other.trackType;
    genRect = other.genRect;
    clipRect = other.clipRect;
    frames.assign(other.frames);
}
