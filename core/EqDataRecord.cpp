/*
 * Converts between the stored, fixed-size record of a formula and the formula language's EQDATA,
 * one function for each direction. Both limit the local parameter count before they loop, so a bad
 * count cannot index past the locals. The round trip is not complete: secondLink, liveWord and
 * words are not carried over, and a record built from an EQDATA has their defaults.
 */
#include "core/EqDataRecord.h"

#include <algorithm>

std::string EqDataRecord::Parameter::expression() const
{
    // The search ends with the array, so bytes without a NUL give all 104 characters instead of
    // reading on.
    const auto end = std::find(carried.begin(), carried.end(), uint8_t{0});
    return std::string(carried.begin(), end);
}

void EqDataRecord::Parameter::setExpression(std::string_view text)
{
    carried = {};
    // The limit of 100 is below the 104 bytes of the field, so even a cut text keeps a NUL for
    // expression() to find.
    const size_t length = std::min(text.size(), formula::kMaxExpressionLength);
    std::copy_n(text.begin(), length, carried.begin());
}

formula::EQDATA EqDataFromRecord(const EqDataRecord& record)
{
    formula::EQDATA eq;
    eq.name = std::string(FixedTextView(record.name));
    eq.ownPointCount = record.ownPointCount;
    eq.xDatasetLink = record.xDatasetLink;
    eq.modelLink = record.modelLink;
    eq.ownValues = record.ownValues;
    eq.errorFlag = record.errorFlag;
    eq.storedValues = record.storedValues[0];
    eq.status = record.status[0];
    eq.updateWord = record.updateWord;
    eq.message = std::string(FixedTextView(record.message));
    // A stored count of 25 becomes 20 and one of -3 becomes 0.
    eq.localCount = std::clamp(record.localCount, 0, formula::kMaxLocalParameters);
    for (int i = 0; i < eq.localCount; ++i) {
        eq.locals[static_cast<size_t>(i)].name = std::string(FixedTextView(record.locals[i].name));
        eq.locals[static_cast<size_t>(i)].value = record.locals[i].value;
        eq.locals[static_cast<size_t>(i)].expression = record.locals[i].expression();
    }
    return eq;
}

EqDataRecord RecordFromEqData(const formula::EQDATA& eq)
{
    EqDataRecord record;
    SetFixedText(record.name, eq.name);
    record.ownPointCount = eq.ownPointCount;
    record.xDatasetLink = eq.xDatasetLink;
    record.modelLink = eq.modelLink;
    record.ownValues = eq.ownValues;
    record.errorFlag = eq.errorFlag;
    record.storedValues[0] = eq.storedValues;
    record.status[0] = eq.status;
    record.updateWord = eq.updateWord;
    SetFixedText(record.message, eq.message);
    record.localCount = std::clamp(eq.localCount, 0, formula::kMaxLocalParameters);
    for (int i = 0; i < record.localCount; ++i) {
        SetFixedText(record.locals[i].name, eq.locals[static_cast<size_t>(i)].name);
        record.locals[i].value = eq.locals[static_cast<size_t>(i)].value;
        record.locals[i].setExpression(eq.locals[static_cast<size_t>(i)].expression);
    }
    record.storedValuesPosition[0] = -1;
    record.storedValuesPosition[1] = -1;
    return record;
}
