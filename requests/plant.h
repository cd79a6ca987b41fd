// The CT check's plant in a request: its segments and parts built from
// options, read from a batch line's "segments", handed to the check, and the
// check's figures written as the request's result. Part of the request
// protocol (requests/request.h); nothing else includes it.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/disinfection_ct.h"
#include "requests/request.h"

namespace zk::requests {

// Checks one option's value as ApplyOption does, without applying it: a
// usage message, or nothing with `fitted` the text to keep.
std::optional<std::string> CheckOption(Mode mode, std::string_view name, std::string_view value, std::string& fitted);

// Builds the CT check's plant into `request` (its plant-level options into
// `options`, the rest into `segments`) from `options` laid out as `layout`
// says (see PlantLayout); the usage error of the first option refused or of
// the first segment or part that is not whole, else nothing.
std::optional<CalcFailure> BuildPlant(const std::vector<std::pair<std::string, std::string>>& options,
                                      PlantLayout layout, CalcRequest& request);

// The check's inputs from a built request.
CtInputs CtInputsOf(const CalcRequest& request);

// The check's figures as the result's outputs, segments and notes, in the
// protocol's order.
void AddCtFigures(const CtResult& figures, CalcResult& result);

}  // namespace zk::requests
