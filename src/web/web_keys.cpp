// The key source of the page. Keys already typed are taken at once; only when there is none
// is the wait an asynchronous call into the page's script: the program's stack is set aside
// while the browser runs, and taken up again with the key.
#include "web/web_keys.hpp"

#include <emscripten.h>

#include "web/web_display.hpp"

namespace brelko {

namespace {

// clang-format off
EM_JS(int, takeTypedPageKey, (), { return brelkoPage.takeTypedKey(); });
EM_ASYNC_JS(int, awaitPageKey, (int line), { return await brelkoPage.nextKey(line !== 0); });
EM_JS(int, pageKeysWaiting, (), { return brelkoPage.keysPending() > 0 ? 1 : 0; });
EM_JS(void, discardPageKeys, (), { brelkoPage.discardKeys(); });
// clang-format on

constexpr int kNoTypedKey = -1;

Key keyOfControl(char32_t code)
{
    switch (code) {
    case 8: return Key::of(KeyCode::Backspace);
    case 9: return Key::of(KeyCode::Tab);
    case 10: return Key::of(KeyCode::CtrlEnter);
    case 13: return Key::of(KeyCode::Enter);
    default: return Key::control(code);
    }
}

}  // namespace

Key keyFromPage(int packed)
{
    const int code = packed >> kPageCharacterBits;
    const char32_t character = static_cast<char32_t>(packed & ((1 << kPageCharacterBits) - 1));
    if (code < 0 || code > static_cast<int>(KeyCode::Alt)) return Key::of(KeyCode::NoCharacter);
    if (static_cast<KeyCode>(code) == KeyCode::Control) {
        if (character < 1 || character > 26) return Key::of(KeyCode::NoCharacter);
        return keyOfControl(character);
    }
    return Key{static_cast<KeyCode>(code), character};
}

bool pageKeysPending() { return pageKeysWaiting() != 0; }

Key WebKeySource::readKey(KeyWait wait)
{
    const int typed = takeTypedPageKey();
    if (typed != kNoTypedKey) return keyFromPage(typed);
    display_.drawPutOff();
    return keyFromPage(awaitPageKey(wait == KeyWait::Line ? 1 : 0));
}

void WebKeySource::discardTypedKeys() { discardPageKeys(); }

void WebKeySource::pause(std::chrono::milliseconds duration)
{
    display_.drawPutOff();
    emscripten_sleep(static_cast<unsigned>(duration.count()));
}

}  // namespace brelko
