/*
 * Keeps the English texts for pasting, importing and exporting curves, and turns a refusal by the
 * plot data reader into the message to show. PlotDataErrorMessage registers the texts, picks one
 * by error code and by source (clipboard or file), then fills its placeholders from the result and
 * the source. HiddenCurvesMessage returns only an id and registers nothing, so loading its text
 * relies on RegisterCurveTransferStrings having run. The sole shared state is the once-flag that
 * guards the registration.
 */
#include "graph/CurveTransferMessages.h"

#include "platform/StringTable.h"
#include "platform/TextFormat.h"

#include <mutex>

namespace {

using plotdata::ReadError;

// The paste wording names no file, so these texts take one argument fewer than their import
// counterparts wherever the latter print a path.
constexpr uint32_t kPasteLineTooLong = 2305, kPasteNotANumber = 2306, kPasteNonNumeric = 2307, kPasteUnsorted = 2308,
                   kPasteBadFormat = 2309, kPasteShortLine = 2310, kPasteTooMany = 2866, kPasteTooFew = 2867;
// The import ids do not run parallel to the paste ids: 2855 is too few and 2856 too many, while
// for the paste 2866 is too many and 2867 too few. An id can't be derived from its counterpart by
// an offset.
constexpr uint32_t kImportLineTooLong = 2159, kImportNotANumber = 2160, kImportNonNumeric = 2161,
                   kImportUnsorted = 2313, kImportBadFormat = 2163, kImportShortLine = 2314, kImportTooMany = 2856,
                   kImportTooFew = 2855;
// Paste and import share this text, as it names neither the clipboard nor a file.
constexpr uint32_t kOutOfMemory = 2816;
constexpr uint32_t kPasteNulCharacter = 57110, kImportNulCharacter = 57111;

// The order of the placeholders in a text fixes the order of the arguments in
// PlotDataErrorMessage. A change to a text here needs the same change in the call that formats it.
const platform::StringEntry kStrings[] = {
    {2141, "Text files (*.txt)|*.txt|All files (*.*)|*.*||"},
    {2146, "File \"%s\" could not be opened for writing."},
    {2151, "At least one delimiter of column headers must be specified."},
    {2152, "At least one delimiter of function values must be specified."},
    {2157, "File \"%s\" could not be opened for reading."},
    {2158, "Importing data from text files..."},
    {2159, "Data can not be imported, because the file \"%s\" contains a line longer than %d characters."},
    {2160,
     "Data can not be imported, because the file \"%s\" contains a character sequence that is not a number: "
     "\"%s\"."},
    {2161, "Data can not be imported, because a non-numeric character sequence was found in the file \"%s\"."},
    {2163, "Data can not be imported, because the file \"%s\" has incorrect format."},
    {2166, "Exporting data to a text file..."},
    {2304, "Free curves can not be pasted, because the clipboard does not contain data of appropriate format."},
    {2305, "Curve can not be pasted, because the curve data contain a line longer than %d characters."},
    {2306,
     "Curve can not be pasted, because the curve data contain a character sequence that is not a number: "
     "\"%s\"."},
    {2307, "Curve can not be pasted, because a non-numeric character sequence was found in the curve data."},
    {2308, "Curve can not be pasted, because X values are not sorted in ascending or descending order."},
    {2309, "Curve can not be pasted because of incorrect data format."},
    {2310,
     "Curve can not be pasted, because curve data contain a line with a number of words less than the number "
     "of curves."},
    {2311, "Select text files with curve data"},
    {2313,
     "Data can not be imported, because X values in the file \"%s\" are not sorted in ascending or descending "
     "order."},
    {2314,
     "Data can not be imported, because the file \"%s\" contains a line with a number of words less than the "
     "number of curves."},
    {2315, "Enter the name of file for curve data"},
    {2500, "File open error"},
    {2816, "Out of memory"},
    {2842, " Do you want to browse for another data file?"},
    {2855,
     "Data can not be imported, because the number of lines with function values in the file \"%s\" is less "
     "than the size of the X dataset No. %d (number of lines in the file is %d, size of the X dataset is %d)."},
    {2856,
     "Data can not be imported, because the number of lines with function values in the file \"%s\" is "
     "greater than the size of the X dataset (number of values in the X dataset \"X%d\" is %d)."},
    {2866,
     "Data can not be pasted, because the number of lines with function values is greater than the size of the "
     "X dataset (number of values in the X dataset \"X%d\" is %d)."},
    {2867,
     "Data can not be pasted, because the number of lines with function values is less than the size of the X "
     "dataset No. %d (number of pasted lines is %d, size of the X dataset is %d)."},
    {2875, "Number of formulas in one graph can not exceed %d."},
    {kPasteNulCharacter, "Curve can not be pasted, because line %d of the curve data contains a NUL character."},
    {kImportNulCharacter, "Data can not be imported, because line %d of the file \"%s\" contains a NUL character."},
    {2877, "The new curve is hidden."},
    {2878, "The new curves are hidden."},
    {2879, "Some of the new curves are hidden."},
};

} // namespace

void RegisterCurveTransferStrings()
{
    // The flag is a function-local static, so concurrent first calls are serialized as well: one
    // thread adds the table, and the others wait until it is there.
    static std::once_flag once;
    std::call_once(once, [] { platform::addBuiltInStrings(kStrings); });
}

// Gives the finished message for a failed read, and an empty string when the read succeeded. Only
// the fields of `source` that the chosen text prints matter: the X dataset fields, for instance,
// count just for too many or too few points.
std::string PlotDataErrorMessage(const plotdata::ReadResult& result, const PlotDataSource& source)
{
    // Has to come before the first text is loaded, since a caller need not have registered the
    // table.
    RegisterCurveTransferStrings();
    const bool file = source.file;
    const auto text = [](uint32_t id) { return platform::loadString(id); };
    // Datasets are counted from 0 in the code and from 1 in the messages, so index 0 is shown as
    // X1. The default index of -1 would show as 0, so a caller reporting a point count has to set
    // it.
    const int number = source.xDataset + 1;
    const auto size = static_cast<long long>(source.xDatasetSize);
    const auto points = static_cast<long long>(source.points);
    const auto lineLimit = static_cast<long long>(plotdata::kMaxLineLength);
    switch (result.error) {
    case ReadError::None: return {};
    // For a file this gives the same text as NoData below. The paste tells the two apart: here the
    // clipboard holds no data of the right format, there the data itself is malformed.
    case ReadError::NotPlotData:
        return file ? platform::formatText(text(kImportBadFormat), {source.path}) : text(curveString::PasteNoPlotData);
    case ReadError::LineTooLong:
        return file ? platform::formatText(text(kImportLineTooLong), {source.path, lineLimit})
                    : platform::formatText(text(kPasteLineTooLong), {lineLimit});
    case ReadError::NotANumber:
        // The offending characters come from the reader's result, after the path in the import
        // text and alone in the paste text.
        return file ? platform::formatText(text(kImportNotANumber), {source.path, result.field})
                    : platform::formatText(text(kPasteNotANumber), {result.field});
    case ReadError::NonNumeric:
        return file ? platform::formatText(text(kImportNonNumeric), {source.path}) : text(kPasteNonNumeric);
    case ReadError::Unsorted:
        return file ? platform::formatText(text(kImportUnsorted), {source.path}) : text(kPasteUnsorted);
    case ReadError::NoData:
        return file ? platform::formatText(text(kImportBadFormat), {source.path}) : text(kPasteBadFormat);
    case ReadError::ShortLine:
        return file ? platform::formatText(text(kImportShortLine), {source.path}) : text(kPasteShortLine);
    case ReadError::TooManyPoints:
        return file ? platform::formatText(text(kImportTooMany), {source.path, number, size})
                    : platform::formatText(text(kPasteTooMany), {number, size});
    case ReadError::TooFewPoints:
        // The number of lines read comes before the size of the dataset. With index 1, 8 points
        // and a size of 10, the paste text reports dataset No. 2, 8 pasted lines and a size of 10.
        return file ? platform::formatText(text(kImportTooFew), {source.path, number, points, size})
                    : platform::formatText(text(kPasteTooFew), {number, points, size});
    case ReadError::NulCharacter: {
        const auto line = static_cast<long long>(result.line);
        // The line comes before the path here, unlike in the other import texts, because this text
        // reads "line %d of the file \"%s\"".
        return file ? platform::formatText(text(kImportNulCharacter), {line, source.path})
                    : platform::formatText(text(kPasteNulCharacter), {line});
    }
    case ReadError::OutOfMemory: return text(kOutOfMemory);
    }
    // Reached only with an error value that no case lists; it gives an empty message, as
    // ReadError::None does.
    return {};
}

// Compares how many curves were created with how many of them are shown: 3 created give "The new
// curves are hidden." with 0 shown, "Some of the new curves are hidden." with 1 or 2, and no
// message with 3.
uint32_t HiddenCurvesMessage(int32_t created, int32_t shown)
{
    // Also covers a call in which nothing was created, since 0 shown is then not less than 0
    // created.
    if (shown >= created)
        return 0;
    // With a single curve, not all shown means hidden, so the "some" wording can't apply.
    if (created == 1)
        return curveString::NewCurveHidden;
    return shown > 0 ? curveString::SomeNewCurvesHidden : curveString::NewCurvesHidden;
}
