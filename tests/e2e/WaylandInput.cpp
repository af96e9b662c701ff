// The end-to-end tests' input on a wlroots compositor (sway): one virtual
// pointer and one virtual keyboard on the seat for the whole run, driven by
// commands read one a line from standard input. Each command is carried out,
// followed by a round trip to the compositor, and answered with one line on
// standard output: "ok", or "error: ..." for a command it cannot do.
//
// Keeping the two devices for the whole run matters: a seat without input
// devices has no pointer or keyboard capability, and a keyboard created just
// before its keys are sent types them before the focused client has bound it.
//
// Usage: veltrin-e2e-wlinput WIDTH HEIGHT
//   WIDTH x HEIGHT is the output's size in logical pixels, the extent of
//   the pointer's absolute coordinates.
// Commands:
//   move X Y        the pointer to (X, Y) in logical pixels of the layout
//   down B, up B    press or release button B (1 left, 2 middle, 3 right)
//   key COMBO...    press and release each COMBO: a key name (as xkbcommon
//                   names keysyms: Tab, space, Return, Escape, F4, a) after
//                   any of shift+, ctrl+, alt+, super+
//   type TEXT       type the rest of the line (US layout)
//   sync            only the round trip

#include "virtual-keyboard-unstable-v1-client-protocol.h"
#include "wlr-virtual-pointer-unstable-v1-client-protocol.h"

#include <wayland-client.h>
#include <xkbcommon/xkbcommon.h>

#include <linux/input-event-codes.h>
#include <sys/mman.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct Globals {
    wl_seat* seat = nullptr;
    zwlr_virtual_pointer_manager_v1* pointerManager = nullptr;
    zwp_virtual_keyboard_manager_v1* keyboardManager = nullptr;
};

void OnGlobal(void* data, wl_registry* registry, uint32_t name, const char* interface, uint32_t)
{
    auto* globals = static_cast<Globals*>(data);
    if (std::strcmp(interface, wl_seat_interface.name) == 0 && globals->seat == nullptr) {
        globals->seat = static_cast<wl_seat*>(wl_registry_bind(registry, name, &wl_seat_interface, 1));
    } else if (std::strcmp(interface, zwlr_virtual_pointer_manager_v1_interface.name) == 0) {
        globals->pointerManager = static_cast<zwlr_virtual_pointer_manager_v1*>(
            wl_registry_bind(registry, name, &zwlr_virtual_pointer_manager_v1_interface, 1));
    } else if (std::strcmp(interface, zwp_virtual_keyboard_manager_v1_interface.name) == 0) {
        globals->keyboardManager = static_cast<zwp_virtual_keyboard_manager_v1*>(
            wl_registry_bind(registry, name, &zwp_virtual_keyboard_manager_v1_interface, 1));
    }
}

void OnGlobalRemove(void*, wl_registry*, uint32_t)
{
}

const wl_registry_listener kRegistryListener = {OnGlobal, OnGlobalRemove};

uint32_t NowMs()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return uint32_t(now.tv_sec * 1000 + now.tv_nsec / 1000000);
}

// The keyboard: a US keymap handed to the compositor, the key codes of the
// keysyms it types, and the modifier state, which a virtual keyboard must
// send itself.
class Keyboard {
public:
    bool Open(zwp_virtual_keyboard_manager_v1* manager, wl_seat* seat, std::string& error)
    {
        m_context = xkb_context_new(XKB_CONTEXT_NO_FLAGS);
        const xkb_rule_names names{"evdev", "pc105", "us", "", ""};
        m_keymap = m_context ? xkb_keymap_new_from_names(m_context, &names, XKB_KEYMAP_COMPILE_NO_FLAGS) : nullptr;
        if (m_keymap == nullptr) {
            error = "no US keymap (is xkb-data installed?)";
            return false;
        }
        m_state = xkb_state_new(m_keymap);
        char* text = xkb_keymap_get_as_string(m_keymap, XKB_KEYMAP_FORMAT_TEXT_V1);
        const size_t size = std::strlen(text) + 1;
        const int fd = memfd_create("veltrin-e2e-keymap", MFD_CLOEXEC);
        if (fd < 0 || write(fd, text, size) != ssize_t(size)) {
            error = "cannot write the keymap";
            std::free(text);
            return false;
        }
        std::free(text);
        m_keyboard = zwp_virtual_keyboard_manager_v1_create_virtual_keyboard(manager, seat);
        zwp_virtual_keyboard_v1_keymap(m_keyboard, WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1, fd, uint32_t(size));
        close(fd);

        // Each keysym's key and level: the first key that gives it, at the
        // lowest level (level 1 is with Shift).
        const xkb_keycode_t last = xkb_keymap_max_keycode(m_keymap);
        for (int level = 1; level >= 0; --level) {
            for (xkb_keycode_t code = last; code >= xkb_keymap_min_keycode(m_keymap) && code > 0; --code) {
                const xkb_keysym_t* syms = nullptr;
                const int count = xkb_keymap_key_get_syms_by_level(m_keymap, code, 0, xkb_level_index_t(level), &syms);
                for (int i = 0; i < count; ++i)
                    m_keys[syms[i]] = Key{code, level == 1};
            }
        }
        return true;
    }

    // Presses and releases a combination such as "ctrl+shift+Tab" or "a".
    bool Combo(const std::string& combo, std::string& error)
    {
        std::vector<std::string> parts;
        std::stringstream in(combo);
        for (std::string part; std::getline(in, part, '+');)
            parts.push_back(part);
        if (parts.empty() || parts.back().empty()) {
            error = "no key in \"" + combo + "\"";
            return false;
        }
        std::vector<xkb_keycode_t> modifiers;
        for (size_t i = 0; i + 1 < parts.size(); ++i) {
            const auto code = ModifierCode(parts[i]);
            if (!code) {
                error = "unknown modifier \"" + parts[i] + "\"";
                return false;
            }
            modifiers.push_back(*code);
        }
        xkb_keysym_t sym = xkb_keysym_from_name(parts.back().c_str(), XKB_KEYSYM_NO_FLAGS);
        if (sym == XKB_KEY_NoSymbol)
            sym = xkb_keysym_from_name(parts.back().c_str(), XKB_KEYSYM_CASE_INSENSITIVE);
        const auto key = m_keys.find(sym);
        if (sym == XKB_KEY_NoSymbol || key == m_keys.end()) {
            error = "no key gives \"" + parts.back() + "\"";
            return false;
        }
        for (xkb_keycode_t code : modifiers)
            Send(code, true);
        Send(key->second.code, true);
        Send(key->second.code, false);
        for (auto it = modifiers.rbegin(); it != modifiers.rend(); ++it)
            Send(*it, false);
        return true;
    }

    bool Type(const std::string& text, std::string& error)
    {
        for (unsigned char c : text) {
            if (c >= 0x80) {
                error = "only ASCII text is typed";
                return false;
            }
            const auto key = m_keys.find(xkb_utf32_to_keysym(c));
            if (key == m_keys.end()) {
                error = std::string("no key types '") + char(c) + "'";
                return false;
            }
            const xkb_keycode_t shift = *ModifierCode("shift");
            if (key->second.shifted)
                Send(shift, true);
            Send(key->second.code, true);
            Send(key->second.code, false);
            if (key->second.shifted)
                Send(shift, false);
        }
        return true;
    }

private:
    struct Key {
        xkb_keycode_t code;
        bool shifted;
    };

    std::optional<xkb_keycode_t> ModifierCode(const std::string& name) const
    {
        static const std::map<std::string, xkb_keysym_t> kModifiers = {
            {"shift", XKB_KEY_Shift_L}, {"ctrl", XKB_KEY_Control_L}, {"control", XKB_KEY_Control_L},
            {"alt", XKB_KEY_Alt_L},     {"super", XKB_KEY_Super_L},
        };
        const auto modifier = kModifiers.find(name);
        if (modifier == kModifiers.end())
            return std::nullopt;
        const auto key = m_keys.find(modifier->second);
        if (key == m_keys.end())
            return std::nullopt;
        return key->second.code;
    }

    // One key event, then the modifier state it leaves, when it changed.
    // The protocol's key codes are Linux input codes, xkb's minus 8.
    void Send(xkb_keycode_t code, bool down)
    {
        zwp_virtual_keyboard_v1_key(m_keyboard, NowMs(), code - 8,
                                    down ? WL_KEYBOARD_KEY_STATE_PRESSED : WL_KEYBOARD_KEY_STATE_RELEASED);
        if (xkb_state_update_key(m_state, code, down ? XKB_KEY_DOWN : XKB_KEY_UP) != 0) {
            zwp_virtual_keyboard_v1_modifiers(m_keyboard, xkb_state_serialize_mods(m_state, XKB_STATE_MODS_DEPRESSED),
                                              xkb_state_serialize_mods(m_state, XKB_STATE_MODS_LATCHED),
                                              xkb_state_serialize_mods(m_state, XKB_STATE_MODS_LOCKED),
                                              xkb_state_serialize_layout(m_state, XKB_STATE_LAYOUT_EFFECTIVE));
        }
    }

    xkb_context* m_context = nullptr;
    xkb_keymap* m_keymap = nullptr;
    xkb_state* m_state = nullptr;
    zwp_virtual_keyboard_v1* m_keyboard = nullptr;
    std::map<xkb_keysym_t, Key> m_keys;
};

std::optional<uint32_t> ButtonCode(const std::string& name)
{
    if (name == "1")
        return BTN_LEFT;
    if (name == "2")
        return BTN_MIDDLE;
    if (name == "3")
        return BTN_RIGHT;
    return std::nullopt;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 3 || std::atoi(argv[1]) <= 0 || std::atoi(argv[2]) <= 0) {
        std::cerr << "usage: veltrin-e2e-wlinput WIDTH HEIGHT\n";
        return 2;
    }
    const uint32_t width = uint32_t(std::atoi(argv[1]));
    const uint32_t height = uint32_t(std::atoi(argv[2]));

    wl_display* display = wl_display_connect(nullptr);
    if (display == nullptr) {
        std::cerr << "veltrin-e2e-wlinput: cannot connect to the Wayland display\n";
        return 1;
    }
    Globals globals;
    wl_registry* registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &kRegistryListener, &globals);
    wl_display_roundtrip(display);
    if (globals.seat == nullptr || globals.pointerManager == nullptr || globals.keyboardManager == nullptr) {
        std::cerr << "veltrin-e2e-wlinput: the compositor lacks a seat, the virtual pointer or the virtual keyboard\n";
        return 1;
    }
    zwlr_virtual_pointer_v1* pointer =
        zwlr_virtual_pointer_manager_v1_create_virtual_pointer(globals.pointerManager, globals.seat);
    Keyboard keyboard;
    std::string error;
    if (!keyboard.Open(globals.keyboardManager, globals.seat, error)) {
        std::cerr << "veltrin-e2e-wlinput: " << error << '\n';
        return 1;
    }
    if (wl_display_roundtrip(display) < 0) {
        std::cerr << "veltrin-e2e-wlinput: the compositor closed the connection\n";
        return 1;
    }
    std::cout << "ready" << std::endl;

    for (std::string line; std::getline(std::cin, line);) {
        std::istringstream in(line);
        std::string command;
        in >> command;
        error.clear();
        bool done = true;
        if (command == "move") {
            long x = -1, y = -1;
            in >> x >> y;
            if (!in || x < 0 || y < 0 || x >= long(width) || y >= long(height)) {
                error = "move needs X Y inside " + std::to_string(width) + " x " + std::to_string(height);
                done = false;
            } else {
                zwlr_virtual_pointer_v1_motion_absolute(pointer, NowMs(), uint32_t(x), uint32_t(y), width, height);
                zwlr_virtual_pointer_v1_frame(pointer);
            }
        } else if (command == "down" || command == "up") {
            std::string name;
            in >> name;
            const auto button = ButtonCode(name);
            if (!button) {
                error = "no button \"" + name + "\"";
                done = false;
            } else {
                zwlr_virtual_pointer_v1_button(pointer, NowMs(), *button,
                                               command == "down" ? WL_POINTER_BUTTON_STATE_PRESSED
                                                                 : WL_POINTER_BUTTON_STATE_RELEASED);
                zwlr_virtual_pointer_v1_frame(pointer);
            }
        } else if (command == "key") {
            for (std::string combo; done && in >> combo;) {
                done = keyboard.Combo(combo, error);
                // Each combination reaches the client before the next.
                wl_display_roundtrip(display);
            }
        } else if (command == "type") {
            std::string text;
            std::getline(in >> std::ws, text);
            done = keyboard.Type(text, error);
        } else if (command != "sync") {
            error = "unknown command \"" + command + "\"";
            done = false;
        }
        if (wl_display_roundtrip(display) < 0) {
            std::cout << "error: the compositor closed the connection" << std::endl;
            return 1;
        }
        if (done)
            std::cout << "ok" << std::endl;
        else
            std::cout << "error: " << error << std::endl;
    }
    zwlr_virtual_pointer_v1_destroy(pointer);
    wl_display_roundtrip(display);
    wl_display_disconnect(display);
    return 0;
}
