// The key source of the page. The wait is an asynchronous call into the page's script: the
// program's stack is set aside while the browser runs, and taken up again with the key.
#include "web/web_keys.hpp"

#include <emscripten.h>

namespace brelko {

namespace {

// clang-format off
EM_ASYNC_JS(int, nextPageKey, (), { return await brelkoPage.nextKey(); });
EM_JS(void, discardPageKeys, (), { brelkoPage.discardKeys(); });
// clang-format on

constexpr int kCharacterBits = 21;

}  // namespace

Key keyFromPage(int packed)
{
    const int code = packed >> kCharacterBits;
    const char32_t character = static_cast<char32_t>(packed & ((1 << kCharacterBits) - 1));
    if (code < 0 || code > static_cast<int>(KeyCode::Alt)) return Key::of(KeyCode::NoCharacter);
    return Key{static_cast<KeyCode>(code), character};
}

Key WebKeySource::readKey(KeyWait wait)
{
    (void)wait;
    return keyFromPage(nextPageKey());
}

void WebKeySource::discardTypedKeys() { discardPageKeys(); }

void WebKeySource::pause(std::chrono::milliseconds duration)
{
    emscripten_sleep(static_cast<unsigned>(duration.count()));
}

}  // namespace brelko
