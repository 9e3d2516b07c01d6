// Calls a glibc-only thread function, so that scripts/android-libc-check has one to refuse.
#include <pthread.h>

int main() {
    pthread_t self = pthread_self();
    return pthread_tryjoin_np(self, nullptr) == 0 ? 1 : 0;
}
