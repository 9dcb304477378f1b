/*
 * Moves an XTDATA to and from its stored image field by field; reader and writer must keep the
 * same order and widths, or saved images no longer load.
 */
#include "graph/XtData.h"

#include "platform/RecordIO.h"

void ReadXtData(platform::RecordReader& reader, XTDATA& curve)
{
    reader.readFixedText(curve.name, XTDATA::kNameBytes);
    reader.readInt32(curve.function);
    reader.readInt32(curve.layer);
    reader.readInt32(curve.layerFunction);
    reader.readDouble(curve.fixedValue);
    reader.readInt32(curve.deletedMark);
    reader.readInt32(curve.changedMark);
}

void WriteXtData(platform::RecordWriter& writer, const XTDATA& curve)
{
    // The fields fill the image exactly: 1004 + 5 * 4 + 8 = 1032.
    writer.writeFixedText(curve.name, XTDATA::kNameBytes);
    writer.writeInt32(curve.function);
    writer.writeInt32(curve.layer);
    writer.writeInt32(curve.layerFunction);
    writer.writeDouble(curve.fixedValue);
    writer.writeInt32(curve.deletedMark);
    writer.writeInt32(curve.changedMark);
}
