#pragma once
// Registry symbolic links for tests: a link key made with the registry API, pointing at a key of the
// sandbox by its registry-internal name, and removed as a link (never through it) when destroyed.
#include <windows.h>

#include <string>

namespace tarvo::testing {

// The registry's own name of a key ("\REGISTRY\USER\S-...\Software\..."): what a link must hold. The
// sandbox redirects the roots, so this names the real key behind the redirection.
std::wstring RegistryInternalName(HKEY root, const std::wstring& path);

class RegistryLinkKey {
public:
    // Creates `path` as a link to `target` (both below `root`, the target must exist).
    RegistryLinkKey(HKEY root, const std::wstring& path, const std::wstring& target);
    ~RegistryLinkKey();
    RegistryLinkKey(const RegistryLinkKey&) = delete;
    RegistryLinkKey& operator=(const RegistryLinkKey&) = delete;

private:
    HKEY root_;
    std::wstring path_;
};

}  // namespace tarvo::testing
