// The keyboard that is never read.
#include "batch/batch_devices.hpp"

#include <stdexcept>

namespace brelko {

Key NoKeyboard::readKey(KeyWait) { throw std::logic_error("a batch run asked for a key"); }

}  // namespace brelko
