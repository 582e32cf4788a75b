#include "controls/AccessibleControl.h"

#include <wrl/client.h>

#include <atomic>

#include "host/SystemFunction.h"

namespace tarvo::controls {

namespace {

using Microsoft::WRL::ComPtr;

bool IsSelf(const VARIANT& child) { return child.vt == VT_I4 && child.lVal == CHILDID_SELF; }

HRESULT ReturnText(const std::optional<std::wstring>& text, BSTR* result) {
    if (!result) return E_POINTER;
    *result = nullptr;
    if (!text) return DISP_E_MEMBERNOTFOUND;
    // OLE automation is loaded by the first answer that needs a string, not with the program.
    static const host::SystemFunction<decltype(&SysAllocStringLen)> allocate(L"oleaut32.dll", "SysAllocStringLen");
    if (!allocate) return E_OUTOFMEMORY;
    *result = allocate(text->data(), static_cast<UINT>(text->size()));
    return *result ? S_OK : E_OUTOFMEMORY;
}

// The client-area object: the control's own answers for itself (CHILDID_SELF), the standard
// object's for the rest. Lives as long as a client holds a reference.
class AccessibleControl final : public IAccessible {
public:
    AccessibleControl(ComPtr<IAccessible> standard, std::weak_ptr<AccessibleFacts> facts)
        : standard_(std::move(standard)), facts_(std::move(facts)) {}
    AccessibleControl(const AccessibleControl&) = delete;
    AccessibleControl& operator=(const AccessibleControl&) = delete;
    virtual ~AccessibleControl() = default;

    // IUnknown
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void** object) override {
        if (!object) return E_POINTER;
        if (id == __uuidof(IUnknown) || id == __uuidof(IDispatch) || id == __uuidof(IAccessible)) {
            *object = static_cast<IAccessible*>(this);
            AddRef();
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++references_; }
    ULONG STDMETHODCALLTYPE Release() override {
        const ULONG left = --references_;
        if (left == 0) std::unique_ptr<AccessibleControl> last(this);  // the last reference ends the object
        return left;
    }

    // IDispatch: the standard object's type information serves.
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override { return standard_->GetTypeInfoCount(count); }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT index, LCID locale, ITypeInfo** info) override {
        return standard_->GetTypeInfo(index, locale, info);
    }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID id, LPOLESTR* names, UINT count, LCID locale, DISPID* ids) override {
        return standard_->GetIDsOfNames(id, names, count, locale, ids);
    }
    HRESULT STDMETHODCALLTYPE Invoke(DISPID member, REFIID id, LCID locale, WORD flags, DISPPARAMS* params, VARIANT* result,
                                     EXCEPINFO* exception, UINT* argument) override {
        return standard_->Invoke(member, id, locale, flags, params, result, exception, argument);
    }

    // IAccessible: what the control answers itself.
    HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR* name) override {
        if (!IsSelf(child)) return standard_->get_accName(child, name);
        return Answer([&](AccessibleFacts& facts) {
            const std::optional<std::wstring> own = facts.Name();
            return own ? ReturnText(own, name) : standard_->get_accName(child, name);
        });
    }
    HRESULT STDMETHODCALLTYPE get_accValue(VARIANT child, BSTR* value) override {
        if (!IsSelf(child)) return standard_->get_accValue(child, value);
        return Answer([&](AccessibleFacts& facts) { return ReturnText(facts.Value(), value); });
    }
    HRESULT STDMETHODCALLTYPE get_accRole(VARIANT child, VARIANT* role) override {
        if (!IsSelf(child)) return standard_->get_accRole(child, role);
        return Answer([&](AccessibleFacts& facts) {
            if (!role) return E_POINTER;
            role->vt = VT_I4;
            role->lVal = facts.Role();
            return S_OK;
        });
    }
    HRESULT STDMETHODCALLTYPE get_accState(VARIANT child, VARIANT* state) override {
        if (!IsSelf(child)) return standard_->get_accState(child, state);
        return Answer([&](AccessibleFacts& facts) {
            if (!state) return E_POINTER;
            VARIANT standardState{};
            const HRESULT result = standard_->get_accState(child, &standardState);
            const long base = SUCCEEDED(result) && standardState.vt == VT_I4 ? standardState.lVal : 0;
            state->vt = VT_I4;
            state->lVal = facts.State(base);
            return S_OK;
        });
    }
    HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT child, BSTR* action) override {
        if (!IsSelf(child)) return standard_->get_accDefaultAction(child, action);
        return Answer([&](AccessibleFacts& facts) { return ReturnText(facts.DefaultAction(), action); });
    }
    HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT child) override {
        if (!IsSelf(child)) return standard_->accDoDefaultAction(child);
        return Answer([&](AccessibleFacts& facts) { return facts.DoDefaultAction() ? S_OK : DISP_E_MEMBERNOTFOUND; });
    }
    HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT child, BSTR* shortcut) override {
        if (!IsSelf(child)) return standard_->get_accKeyboardShortcut(child, shortcut);
        return Answer([&](AccessibleFacts& facts) { return ReturnText(facts.KeyboardShortcut(), shortcut); });
    }

    // IAccessible: the standard object's answers.
    HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** parent) override { return standard_->get_accParent(parent); }
    HRESULT STDMETHODCALLTYPE get_accChildCount(long* count) override { return standard_->get_accChildCount(count); }
    HRESULT STDMETHODCALLTYPE get_accChild(VARIANT child, IDispatch** object) override {
        return standard_->get_accChild(child, object);
    }
    HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT child, BSTR* text) override {
        return standard_->get_accDescription(child, text);
    }
    HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT child, BSTR* text) override { return standard_->get_accHelp(child, text); }
    HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR* file, VARIANT child, long* topic) override {
        return standard_->get_accHelpTopic(file, child, topic);
    }
    HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* child) override { return standard_->get_accFocus(child); }
    HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* children) override { return standard_->get_accSelection(children); }
    HRESULT STDMETHODCALLTYPE accSelect(long flags, VARIANT child) override { return standard_->accSelect(flags, child); }
    HRESULT STDMETHODCALLTYPE accLocation(long* left, long* top, long* width, long* height, VARIANT child) override {
        return standard_->accLocation(left, top, width, height, child);
    }
    HRESULT STDMETHODCALLTYPE accNavigate(long direction, VARIANT start, VARIANT* end) override {
        return standard_->accNavigate(direction, start, end);
    }
    HRESULT STDMETHODCALLTYPE accHitTest(long x, long y, VARIANT* child) override { return standard_->accHitTest(x, y, child); }
    HRESULT STDMETHODCALLTYPE put_accName(VARIANT, BSTR) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE put_accValue(VARIANT, BSTR) override { return E_NOTIMPL; }

private:
    // Runs the control's answer while the control lives; no exception leaves for the client.
    template <typename Body>
    HRESULT Answer(Body body) {
        const std::shared_ptr<AccessibleFacts> facts = facts_.lock();
        if (!facts) return RPC_E_DISCONNECTED;
        try {
            return body(*facts);
        } catch (...) {
            return E_FAIL;
        }
    }

    std::atomic<ULONG> references_{1};
    ComPtr<IAccessible> standard_;
    std::weak_ptr<AccessibleFacts> facts_;
};

}  // namespace

std::optional<LRESULT> AnswerGetObject(HWND window, WPARAM wParam, LPARAM lParam, std::weak_ptr<AccessibleFacts> facts) {
    if (static_cast<LONG>(lParam) != static_cast<LONG>(OBJID_CLIENT)) return std::nullopt;
    // The accessibility library (and COM with it) is loaded by the first screen reader's question, not
    // with the program.
    static const host::SystemFunction<decltype(&CreateStdAccessibleObject)> createStandard(L"oleacc.dll",
                                                                                          "CreateStdAccessibleObject");
    static const host::SystemFunction<decltype(&LresultFromObject)> answer(L"oleacc.dll", "LresultFromObject");
    if (!createStandard || !answer) return std::nullopt;
    ComPtr<IAccessible> standard;
    if (FAILED(createStandard(window, OBJID_CLIENT, __uuidof(IAccessible),
                                         reinterpret_cast<void**>(standard.GetAddressOf())))) {
        return std::nullopt;
    }
    // Made with one reference, which the ComPtr takes over and gives back on return.
    ComPtr<IAccessible> object;
    object.Attach(std::make_unique<AccessibleControl>(std::move(standard), std::move(facts)).release());
    return answer(__uuidof(IAccessible), wParam, object.Get());
}

}  // namespace tarvo::controls
