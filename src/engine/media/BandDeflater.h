#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

namespace engine {

// Compresses rows into one zlib stream on several threads: the rows are split
// into bands and each band is deflated on its own thread. A band starts with an
// empty window and ends on a byte boundary (sync flush), so the bands joined in
// order are one valid stream; its checksum is combined from the bands' own.
class BandDeflater {
public:
    // Writes row `row` (rowBytes bytes) to `out`. Called from several threads
    // at once, each with its own rows and `out`.
    using RowWriter = std::function<void(int row, std::uint8_t* out)>;

    // The zlib stream in pieces, one a band, in order: the stream header opens
    // the first and the checksum closes the last. level: zlib's 0-9.
    static std::vector<std::vector<std::uint8_t>> Compress(int rowCount, std::size_t rowBytes,
                                                           const RowWriter& writeRow, int level, int threads);
};

} // namespace engine
