// One binding of the script language to another module's procedure, made from its row: the
// script's name, its argument codes, its result code, the bound procedure's declaration and the
// callee's argument vector. Everything the row says is checked while compiling: the vector's
// length against the procedure's parameters, each script argument's code against the parameter
// that receives it.
//
// Vector notation, in the callee's order: aN the script's N-th argument; aN* that argument turned
// into a 64-bit integer through a module field; a3... the address of the script's arguments from
// the third on; &a1 the address of a module variable holding the first argument; R, V, T the
// binding's module field (a number's descriptor, or a text's storage) that the callee fills and
// the binding answers; L a local that the callee fills and the binding answers; B20, B21 the
// national-currency bytes of the system information; a number that constant. An empty vector
// passes the script's arguments unchanged.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <tuple>
#include <type_traits>

#include "module_fields.h"
#include "script_procedures.h"
#include "velta/proxies.h"

namespace velta::brasko::bindings {

// A text known while compiling, as a template argument.
template <size_t N>
struct Text {
    char chars[N]{};
    constexpr Text(const char (&text)[N]) { std::copy_n(text, N, chars); }
    constexpr std::string_view View() const { return {chars, N - 1}; }
};

// How the callee's module is reached: already loaded, loaded by name around the call, or loaded
// through the kernel's module descriptor around the call.
enum class Load { Plain, ByName, ByDescriptor };
// Which field carries aN*: "I8Fld1" (and "I8Fld2" for a second), or the shared "gI8Val".
enum class Wide { Own, Shared };

enum class Slot : uint8_t { Argument, Wide, Constant, Rest, Copy, Field, Local, SystemByte };

struct Position {
    Slot slot = Slot::Constant;
    int value = 0;  // the 0-based argument, the constant or the byte's offset
};

constexpr size_t kMaxArguments = 14;

struct Vector {
    std::array<Position, kMaxArguments> positions{};
    size_t size = 0;
};

// Parsing while compiling keeps to indexing: the library's searches are not constant
// expressions over template arguments here.
constexpr int Number(std::string_view digits) {
    int value = 0;
    for (char c : digits) value = value * 10 + (c - '0');
    return value;
}

constexpr size_t Find(std::string_view text, char c) {
    for (size_t i = 0; i < text.size(); ++i)
        if (text[i] == c) return i;
    return text.size();
}

constexpr bool EndsWith(std::string_view text, char c) { return !text.empty() && text[text.size() - 1] == c; }

constexpr Position ParsePosition(std::string_view item) {
    if (item.size() == 1 && (item[0] == 'R' || item[0] == 'V' || item[0] == 'T')) return {Slot::Field, 0};
    if (item.size() == 1 && item[0] == 'L') return {Slot::Local, 0};
    if (item[0] == 'B') return {Slot::SystemByte, Number(item.substr(1))};
    if (item[0] == '&') return {Slot::Copy, Number(item.substr(2)) - 1};
    if (EndsWith(item, '.')) return {Slot::Rest, Number(item.substr(1, item.size() - 4)) - 1};
    if (EndsWith(item, '*')) return {Slot::Wide, Number(item.substr(1, item.size() - 2)) - 1};
    if (item[0] == 'a') return {Slot::Argument, Number(item.substr(1)) - 1};
    return {Slot::Constant, Number(item)};
}

// The callee's arguments; an empty text passes the `declared` script arguments in order.
constexpr Vector ParseVector(std::string_view text, size_t declared) {
    Vector vector;
    if (text.empty()) {
        for (; vector.size < declared; ++vector.size)
            vector.positions[vector.size] = {Slot::Argument, int(vector.size)};
        return vector;
    }
    while (!text.empty()) {
        const size_t comma = Find(text, ',');
        vector.positions[vector.size++] = ParsePosition(text.substr(0, comma));
        text = comma == text.size() ? std::string_view{} : text.substr(comma + 2);
    }
    return vector;
}

using Codes = std::array<uint8_t, kMaxArguments + 1>;

// "10,12,3" as the zero-terminated code list the dictionary entry carries.
constexpr Codes ParseCodes(std::string_view text) {
    Codes codes{};
    for (size_t n = 0; !text.empty(); ++n) {
        const size_t comma = Find(text, ',');
        codes[n] = static_cast<uint8_t>(Number(text.substr(0, comma)));
        text = comma == text.size() ? std::string_view{} : text.substr(comma + 1);
    }
    return codes;
}

constexpr size_t Declared(const Codes& codes) {
    size_t n = 0;
    while (codes[n] != 0) ++n;
    return n;
}

template <Text kCodes, Text kVector>
struct Parsed {
    static constexpr Codes codes = ParseCodes(kCodes.View());
    static constexpr Vector vector = ParseVector(kVector.View(), Declared(codes));
};

// The parameter type a script argument of each code arrives as.
template <uint8_t Code>
struct CodeType;
template <>
struct CodeType<3> : std::type_identity<uint8_t> {};
template <>
struct CodeType<4> : std::type_identity<const char*> {};
template <>
struct CodeType<6> : std::type_identity<uintptr_t> {};
template <>
struct CodeType<7> : std::type_identity<uint16_t> {};
template <>
struct CodeType<9> : std::type_identity<int16_t> {};
template <>
struct CodeType<10> : std::type_identity<int32_t> {};
template <>
struct CodeType<12> : std::type_identity<MeroFD*> {};
template <>
struct CodeType<13> : std::type_identity<uint8_t> {};
template <>
struct CodeType<5> : std::type_identity<int16_t> {};  // results only

using obligations::ScriptCell;

// aN*: the value of the field the argument designates, as a 64-bit integer; cleared for null.
int64_t WideArgument(uintptr_t cell, MeroFD* through);
uint8_t SystemByte(int offset);

template <class Decl, Load kLoad>
auto& ProxyOf() {
    if constexpr (kLoad == Load::Plain) {
        static rt::Proxy<Decl> proxy;
        return proxy;
    } else if constexpr (kLoad == Load::ByName) {
        static rt::LoadingProxy<Decl> proxy;
        return proxy;
    } else {
        static rt::DescriptorLoadingProxy<Decl> proxy;
        return proxy;
    }
}

template <class Decl, auto kCodes, uint8_t kResult, Vector kVector, Load kLoad, Wide kWide, MeroFD* kField,
          class Sig = typename Decl::Signature>
struct Binding;

template <class Decl, auto kCodes, uint8_t kResult, Vector kVector, Load kLoad, Wide kWide, MeroFD* kField, class R,
          class... P>
struct Binding<Decl, kCodes, kResult, kVector, kLoad, kWide, kField, R(P...)> {
    using Parameters = std::tuple<P...>;
    static_assert(kVector.size == sizeof...(P), "the vector does not match the procedure's parameters");

    static constexpr bool Uses(Slot slot) {
        return std::any_of(kVector.positions.begin(), kVector.positions.begin() + kVector.size,
                           [slot](Position p) { return p.slot == slot; });
    }
    static constexpr size_t IndexOf(Slot slot) {
        for (size_t i = 0; i < kVector.size; ++i)
            if (kVector.positions[i].slot == slot) return i;
        return 0;
    }
    using LocalType = std::remove_pointer_t<std::tuple_element_t<IndexOf(Slot::Local), std::tuple<P..., void*>>>;
    static constexpr bool kFieldAnswers = Uses(Slot::Field) || std::is_same_v<R, int64_t>;
    // What the script receives must be what the entry's result code says.
    static constexpr bool AnswerMatches() {
        if constexpr (kResult == 1)
            return std::is_void_v<R>;
        else if constexpr (kFieldAnswers)
            return kResult == 12 || kResult == 4;
        else if constexpr (Uses(Slot::Local))
            return std::is_same_v<LocalType, typename CodeType<kResult>::type>;
        else
            return std::is_same_v<R, typename CodeType<kResult>::type>;
    }

    struct Frame {
        int64_t wide[2] = {};
        std::conditional_t<Uses(Slot::Local), LocalType, int> local{};
    };

    template <size_t I>
    static auto Argument([[maybe_unused]] const uintptr_t* cells, [[maybe_unused]] Frame& frame) {
        using T = std::tuple_element_t<I, Parameters>;
        constexpr Position p = kVector.positions[I];
        if constexpr (p.slot == Slot::Argument) {
            static_assert(std::is_same_v<T, typename CodeType<kCodes[p.value]>::type>,
                          "the argument's code does not match the parameter");
            if constexpr (std::is_pointer_v<T>)
                return reinterpret_cast<T>(cells[p.value]);
            else
                return static_cast<T>(cells[p.value]);
        } else if constexpr (p.slot == Slot::Wide) {
            static_assert(std::is_same_v<T, int64_t> && kCodes[p.value] == 12);
            return frame.wide[I == IndexOf(Slot::Wide) ? 0 : 1];
        } else if constexpr (p.slot == Slot::Constant) {
            if constexpr (std::is_pointer_v<T>) {
                static_assert(p.value == 0);
                return T{};
            } else {
                return static_cast<T>(p.value);
            }
        } else if constexpr (p.slot == Slot::Rest) {
            static_assert(std::is_same_v<T, const uintptr_t*>);
            return cells + p.value;
        } else if constexpr (p.slot == Slot::Copy) {
            static std::remove_pointer_t<T> copy;
            copy = static_cast<std::remove_pointer_t<T>>(cells[p.value]);
            return &copy;
        } else if constexpr (p.slot == Slot::Field) {
            if constexpr (std::is_same_v<T, MeroFD*>)
                return kField;
            else
                return static_cast<T>(kField->storage);
        } else if constexpr (p.slot == Slot::Local) {
            return &frame.local;
        } else {
            static_assert(std::is_same_v<T, uint8_t>);
            return SystemByte(p.value);
        }
    }

    template <size_t... I>
    static R Invoke([[maybe_unused]] const uintptr_t* cells, [[maybe_unused]] Frame& frame, std::index_sequence<I...>) {
        return ProxyOf<Decl, kLoad>()(Argument<I>(cells, frame)...);
    }

    static uintptr_t Call(const uintptr_t* cells) {
        static_assert(AnswerMatches(), "the procedure's answer does not match the result code");
        Frame frame;
        int converted = 0;
        for (size_t i = 0; i < kVector.size; ++i) {
            if (kVector.positions[i].slot != Slot::Wide) continue;
            MeroFD* through = kWide == Wide::Shared ? obligations::ScriptCardField() : WideField(converted);
            frame.wide[converted++] = WideArgument(cells[kVector.positions[i].value], through);
        }
        if constexpr (Uses(Slot::Field)) PrepareAnswerField(kField);
        constexpr auto indexes = std::index_sequence_for<P...>{};
        if constexpr (std::is_void_v<R>) {
            Invoke(cells, frame, indexes);
            return 0;
        } else if constexpr (kFieldAnswers) {
            const R answer = Invoke(cells, frame, indexes);
            if constexpr (std::is_same_v<R, int64_t> && !Uses(Slot::Field)) std::memcpy(kField->storage, &answer, 8);
            return ScriptCell(kField);
        } else if constexpr (Uses(Slot::Local)) {
            Invoke(cells, frame, indexes);
            return ScriptCell(frame.local);
        } else {
            return ScriptCell(Invoke(cells, frame, indexes));
        }
    }
};

// One dictionary entry: what the script sees, and the module and vector it binds to.
struct Row {
    obligations::ScriptProcedure entry;
    const char* module;
    const char* vector;
};

template <Text kName, Text kCodes, uint8_t kResult, class Decl, Text kVector = "", Load kLoad = Load::Plain,
          MeroFD* kField = nullptr, Wide kWide = Wide::Own>
constexpr Row Bind() {
    using P = Parsed<kCodes, kVector>;
    Row row{{kName.chars,
             Decl::kName,
             &Binding<Decl, P::codes, kResult, P::vector, kLoad, kWide, kField>::Call,
             {},
             kResult},
            Decl::kModule,
            kVector.chars};
    std::copy(P::codes.begin(), P::codes.end(), row.entry.arguments);
    return row;
}

// An entry whose binding is written by hand: the module and procedure it reaches (or Brasko and
// the entry's own name for Brasko's own procedures).
template <Text kName, Text kCodes, uint8_t kResult>
constexpr Row Own(const char* module, const char* procedure, obligations::ScriptCall call) {
    constexpr Codes codes = ParseCodes(kCodes.View());
    Row row{{kName.chars, procedure, call, {}, kResult}, module, ""};
    std::copy(codes.begin(), codes.end(), row.entry.arguments);
    return row;
}

}  // namespace velta::brasko::bindings
