#pragma once

#include <cstdio>
#include <new>

#if defined(_WIN32)
#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
#else
#include <pthread.h>
#endif

namespace VaskelUnified {

/// A lock that the thread holding it may take again; it must then release it as often.
///
/// When the operating system's lock cannot be allocated, the `Mutex` says so on standard output and
/// protects nothing. All of it is inline because the framework uses it without linking the library.
class Mutex {
public:
    Mutex() : systemLock(new (std::nothrow) SystemLock) {
        if (systemLock == nullptr) {
            std::fputs("Error in Mutex::Mutex(): could not allocate memory\n", stdout);
        }
    }
    Mutex(const Mutex&) = delete;
    Mutex& operator=(const Mutex&) = delete;
    ~Mutex() {
        delete systemLock;
        systemLock = nullptr;
    }

    /// Returns 0, or 1 when there is no lock to take.
    int lock() {
        if (systemLock == nullptr) {
            return 1;
        }
        systemLock->lock();
        return 0;
    }

    /// Returns 0, or 1 when there is no lock to release.
    int unlock() {
        if (systemLock == nullptr) {
            return 1;
        }
        systemLock->unlock();
        return 0;
    }

private:
#if defined(_WIN32)
    struct SystemLock {
        SystemLock() { InitializeCriticalSection(&section); }
        ~SystemLock() { DeleteCriticalSection(&section); }
        void lock() { EnterCriticalSection(&section); }
        void unlock() { LeaveCriticalSection(&section); }

        CRITICAL_SECTION section;
    };
#else
    struct SystemLock {
        SystemLock() {
            pthread_mutexattr_t attributes;
            pthread_mutexattr_init(&attributes);
            pthread_mutexattr_settype(&attributes, PTHREAD_MUTEX_RECURSIVE);
            pthread_mutex_init(&mutex, &attributes);
            pthread_mutexattr_destroy(&attributes);
        }
        ~SystemLock() { pthread_mutex_destroy(&mutex); }
        void lock() { pthread_mutex_lock(&mutex); }
        void unlock() { pthread_mutex_unlock(&mutex); }

        pthread_mutex_t mutex{};
    };
#endif

    SystemLock* systemLock;
};

/// Holds a `Mutex` for as long as it lives.
class [[nodiscard]] ScopedLock {
public:
    explicit ScopedLock(Mutex& mutex) : mutex(&mutex) { mutex.lock(); }
    ScopedLock(const ScopedLock&) = delete;
    ScopedLock& operator=(const ScopedLock&) = delete;
    ~ScopedLock() { mutex->unlock(); }

private:
    Mutex* mutex;
};

}  // namespace VaskelUnified
