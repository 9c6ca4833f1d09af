#pragma once

// The one instance of a class that the whole application shares (the settings store, the
// engine controller, the appearance, …). Made on first use and, in the application, never
// freed: observers may still hold it while the process ends.
//
// Tests run many cases in one process, so every instance registers how to drop it, and the
// tests' main drops them all after each case (newest first, so an instance goes before those
// it was built on): the next case starts as a fresh launch would.
namespace LatSharedInstances {
// Registers a reset; registering the same function again does nothing.
void add(void (*reset)());
// Tests only: runs every registered reset, newest first, and forgets them.
void resetForTests();
} // namespace LatSharedInstances

// `Tag` tells apart two instances of one type (a plain value such as a QString).
template <class T, class Tag = T>
class LatSharedInstance
{
public:
    // The instance; `make` (returning a new T*) makes it on first use.
    template <class Make>
    static T& get(Make&& make)
    {
        T*& instance = slot();
        if (!instance) {
            instance = make();
            LatSharedInstances::add(&reset);
        }
        return *instance;
    }

private:
    static void reset()
    {
        T*& instance = slot();
        delete instance;
        instance = nullptr;
    }
    static T*& slot()
    {
        static T* instance = nullptr;
        return instance;
    }
};
