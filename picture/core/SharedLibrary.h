#pragma once
// A shared library opened by name while the program runs, for the picture
// libraries only some files need: a run that reads no file of their type
// does not pay for loading them.

#include <QString>

class SharedLibrary {
public:
    // Opens the library of that file name (its soname), as the dynamic
    // loader finds it; IsOpen tells whether it was found.
    explicit SharedLibrary(const char* soname);
    ~SharedLibrary();
    SharedLibrary(const SharedLibrary&) = delete;
    SharedLibrary& operator=(const SharedLibrary&) = delete;

    bool IsOpen() const { return m_handle != nullptr; }
    // Sets function to the library's function of that name; false when the
    // library is not open or has no such function.
    template <typename Function> bool Resolve(Function& function, const char* name) const
    {
        void* address = Address(name);
        function = reinterpret_cast<Function>(address);
        return address != nullptr;
    }

private:
    void* Address(const char* name) const;

    void* m_handle = nullptr;
};
