#pragma once

namespace Tumbra
{
// What an online search looks for. The values are the ones callers store
// and pass around; any other value asks for every kind.
enum SearchTarget : int
{
    SearchTargetAny = 0,
    SearchTargetGuitarProgram = 1,
    SearchTargetQXRProgram = 2,
    SearchTargetSet = 3
};

// The order of online search results; any other value leaves it to the
// service.
enum SearchOrder : int
{
    SearchOrderPopular = 0,
    SearchOrderLatest = 1,
    SearchOrderDownload = 2
};
} // namespace Tumbra
