#pragma once
// A project opened without its model keeps its model part (KeptModelPart.h).
// Once a library of that model is bound with its definitions, the part takes
// the place of the library's defaults: its parameters, the state of its run
// and its model data. A part that does not fit the model, or whose data find
// no memory, is not taken: the caller releases the library again and the
// project keeps the part.
#include <string>

#include "core/project/KeptModelPart.h"

class ModelHost;

enum class KeptPartBinding {
    Taken,
    DoesNotFit, // the parameters or the grid of the model data
    OutOfMemory,
};

// Takes `kept` into `host`, whose library of the kept model was just bound
// and whose store is empty.
KeptPartBinding TakeKeptModelPart(ModelHost& host, const KeptModelPart& kept);

// The message about a part that the library at `library` did not take.
std::string KeptPartMessage(KeptPartBinding outcome, const std::string& library);
