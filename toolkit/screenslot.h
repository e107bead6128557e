// SPDX-License-Identifier: GPL-3.0-or-later
// A screen reached by its global name and created the first time it is needed, so start-up builds only
// the title. Reading the name (`Form2->`, or using it as a pointer) creates the screen; `ifCreated()`
// looks without creating.
#pragma once

#include <QtGlobal>
#include <functional>

template <typename T> class ScreenSlot
{
public:
    T *get()
    {
        if (!screen_) {
            // A screen whose creation needs itself would recurse for ever.
            Q_ASSERT(!creating_);
            creating_ = true;
            screen_ = new T;
            creating_ = false;
            if (created_)
                created_(screen_);
        }
        return screen_;
    }
    T *operator->() { return get(); }
    T &operator*() { return *get(); }
    operator T *() { return get(); }

    T *ifCreated() const { return screen_; }
    bool created() const { return screen_ != nullptr; }

    // Runs right after each creation: the links to other screens that the screen set makes.
    void onCreated(std::function<void(T *)> hook) { created_ = std::move(hook); }
    // Destroys the screen, if it exists; the next use creates a fresh one.
    void destroy()
    {
        T *s = screen_;
        screen_ = nullptr;
        delete s;
    }

private:
    T *screen_ = nullptr;
    bool creating_ = false;
    std::function<void(T *)> created_;
};
