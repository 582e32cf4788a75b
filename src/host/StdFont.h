#pragma once
// The host's font object: a description (face, size in points, style) that yields a native HFONT and
// tells its subscribers when any attribute changes. Controls share one by reference (std::shared_ptr),
// as form objects are shared; the handle is made on first use and again after each change.
#include <windows.h>

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "host/UniqueHandle.h"

namespace tarvo::host {

struct FontDescription {
    std::wstring name = L"MS Sans Serif";
    double size = 8.25;  // points
    int weight = FW_NORMAL;
    bool italic = false;
    bool underline = false;
    bool strikethrough = false;
    int charset = DEFAULT_CHARSET;

    friend bool operator==(const FontDescription&, const FontDescription&) = default;

    // The description of an existing native font, its height converted to points at the given DPI.
    static FontDescription FromLogFont(const LOGFONTW& logFont, int dpi);
    LOGFONTW ToLogFont(int dpi) const;
};

class StdFont;

// Keeps a change handler subscribed while it lives; safe to outlive the font.
class FontSubscription {
public:
    FontSubscription() = default;
    FontSubscription(std::weak_ptr<StdFont> font, int id) : font_(std::move(font)), id_(id) {}
    FontSubscription(FontSubscription&& other) noexcept;
    FontSubscription& operator=(FontSubscription&& other) noexcept;
    FontSubscription(const FontSubscription&) = delete;
    FontSubscription& operator=(const FontSubscription&) = delete;
    ~FontSubscription() { Reset(); }
    void Reset() noexcept;

private:
    std::weak_ptr<StdFont> font_;
    int id_ = 0;
};

class StdFont : public std::enable_shared_from_this<StdFont> {
    struct PrivateTag {
        explicit PrivateTag() = default;
    };

public:
    static std::shared_ptr<StdFont> Create(FontDescription description = {});

    const FontDescription& Description() const noexcept { return description_; }
    // Replaces every attribute; subscribers hear of it only when something actually changed.
    void Description(const FontDescription& description);

    const std::wstring& Name() const noexcept { return description_.name; }
    void Name(const std::wstring& name);
    double Size() const noexcept { return description_.size; }
    void Size(double points);
    bool Bold() const noexcept { return description_.weight >= FW_BOLD; }
    void Bold(bool bold);
    bool Italic() const noexcept { return description_.italic; }
    void Italic(bool italic);

    // The native font at the screen's DPI; owned by this object, valid until the next change.
    HFONT Handle() const;

    // The handler runs after every change until the returned subscription is dropped.
    [[nodiscard]] FontSubscription Subscribe(std::function<void()> handler);

    // Public for make_shared only: nothing outside StdFont can name the tag.
    StdFont(PrivateTag, FontDescription description) : description_(std::move(description)) {}

private:
    friend class FontSubscription;
    void Changed();

    FontDescription description_;
    mutable UniqueFont handle_;
    std::map<int, std::function<void()>> handlers_;
    int nextId_ = 1;
};

// The screen's vertical DPI (96 when it cannot be read).
int ScreenDpi();

}  // namespace tarvo::host
