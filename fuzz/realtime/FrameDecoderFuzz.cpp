// Feeds arbitrary bytes to the frame splitter and the message decoder, as a peer's stream would
// arrive, and checks that whatever decodes encodes back to the same body.
#include "protocol/Codec.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace protocol;
    FrameSplitter splitter;
    // Two pieces, so frames that straddle reads are exercised as well.
    const std::size_t half = size / 2;
    splitter.Append(data, half);
    for (int piece = 0; piece < 2; ++piece) {
        for (;;) {
            auto next = splitter.Next();
            if (next.status != FrameSplitter::Status::Frame)
                break;
            auto decoded = DecodeBody(next.body);
            if (decoded.message) {
                const auto again = EncodeBody(*decoded.message);
                if (again.size() != next.body.size() ||
                    !std::equal(again.begin(), again.end(), next.body.begin())) {
                    std::abort();
                }
            }
        }
        if (piece == 0)
            splitter.Append(data + half, size - half);
    }
    DecodeDatagram({data, size});
    return 0;
}
