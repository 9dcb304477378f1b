/*
 * Hands a kept model part over to a host in three steps: parameters, run state, then model data.
 * The data are written to memory in the file's form, surveyed, checked against the model's grid
 * and stored. A step that fails ends the take, and nothing here undoes the earlier ones.
 */
#include "core/project/KeptModelBinding.h"

#include <new>
#include <vector>

#include "core/MessageText.h"
#include "core/ModelDataStore.h"
#include "core/ModelHost.h"
#include "core/project/ProjectFileStrings.h"
#include "core/project/ProjectRestore.h"
#include "core/project/ProjectStreams.h"

namespace {

// The kept model data as the file holds them; false when memory runs out.
bool WriteKeptData(const KeptModelPart& kept, const ModelDataLayout& layout, std::vector<uint8_t>& bytes)
{
    try {
        VectorSink sink;
        ProjectOutput output(sink);
        WriteModelData(output, layout, kept.data());
        // The bytes leave the sink only after a successful flush, so a partly written form never
        // reaches the caller.
        if (!output.Flush())
            return false;
        bytes = std::move(sink.bytes());
        return true;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

} // namespace

KeptPartBinding TakeKeptModelPart(ModelHost& host, const KeptModelPart& kept)
{
    const ProjectImage& image = kept.image();
    // True means the parameters were refused; run state and data are then left alone.
    if (TakeModelParameters(host, image))
        return KeptPartBinding::DoesNotFit;
    RestoreRunState(host, image);
    // The data go through the file's form, which the reader checks against
    // the model as when a project is opened.
    const ModelDataLayout layout = kept.data().Layout();
    // Lives to the end of the function because the survey and the store both read it through
    // `source`.
    std::vector<uint8_t> bytes;
    if (!WriteKeptData(kept, layout, bytes))
        return KeptPartBinding::OutOfMemory;
    MemorySource source(bytes.data(), bytes.size());
    ModelDataSurvey survey;
    // These bytes were written just above, so a problem in reading them is reported as lack of
    // memory, not as a misfit.
    if (ReadModelDataAt(source, 0, layout, survey) != ProjectFileProblem::None)
        return KeptPartBinding::OutOfMemory;
    const bool shares = ModelDataStore::SharesGrid(host.model(), static_cast<int>(layout.records.size()));
    const GridFit fit = FitGrid(layout, survey, shares);
    if (fit == GridFit::Misfit)
        return KeptPartBinding::DoesNotFit;
    if (StoreModelData(host, source, 0, layout, survey, fit) != ProjectFileProblem::None)
        return KeptPartBinding::OutOfMemory;
    return KeptPartBinding::Taken;
}

std::string KeptPartMessage(KeptPartBinding outcome, const std::string& library)
{
    RegisterProjectFileStrings();
    char buffer[kMessageBufferSize];
    switch (outcome) {
    case KeptPartBinding::Taken: return {};
    case KeptPartBinding::DoesNotFit:
        return FormatMessageText(buffer, projectString::KeptPartDoesNotFit, {library.c_str()});
    case KeptPartBinding::OutOfMemory:
        return FormatMessageText(buffer, projectString::KeptPartNoMemory, {library.c_str()});
    }
    // Reached only by a value outside the enumeration.
    return {};
}
