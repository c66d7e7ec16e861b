#pragma once

// Everything of ours that touches a widget runs on the window's thread. A worker that called
// one directly would race with all that Qt does there, unseen by ThreadSanitizer (Qt's own
// code is not instrumented), so our own builds check it at every such place and stop the
// program at once, saying where; a user's build checks nothing.
#if defined(SHARESEEK_THREAD_CHECKS)
#define SHARESEEK_ON_WINDOW_THREAD() ::shareseek::expectWindowThread(__FILE__, __LINE__, __func__)
#else
#define SHARESEEK_ON_WINDOW_THREAD() ((void)0)
#endif

namespace shareseek {

// Stops the program, saying where, when called on any thread but the window's.
void expectWindowThread(const char* file, int line, const char* function);

} // namespace shareseek
