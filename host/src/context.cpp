/*
 * Builds the AppContext from the compiled-in resources and icon on a thread with an explicitly set
 * stack size. The result comes back through a Job the caller owns. build_context_on_thread blocks
 * until that thread ends, so the Job on its stack outlives every access to it.
 */
#include "context.hpp"

#include <pthread.h>

#include <cstdio>
#include <cstdlib>

namespace obrivo {

Result<AppContext> build_context(const ResourceTable& resources, std::span<const std::uint8_t> icon) {
  AppContext ctx;
  ctx.window.url = start_url();
  if (!resources.find("/index.html")) return fail("the resource table has no /index.html");
  ctx.resources = &resources;
  // Only the length is checked, against kWindowIconBytes; the pixels are not inspected.
  if (icon.size() != kWindowIconBytes) return fail("the window icon is not 32 x 32 RGBA");
  ctx.window_icon = icon;
  ctx.allow_list = main_window_allow_list();
  return ctx;
}

namespace {

struct Job {
  // Starts as a failure, so a job that never assigns a result still reports one.
  Result<AppContext> result = fail("the context was not built");
};

void* run_job(void* arg) {
  auto* job = static_cast<Job*>(arg);
  pthread_setname_np(pthread_self(), kContextThreadName);
  try {
    job->result = build_context(builtin_resources(), builtin_window_icon());
  } catch (const std::exception& e) {  // out of memory
    job->result = fail(e.what());
  } catch (...) {
    job->result = fail("unknown failure");
  }
  return nullptr;
}

}  // namespace

Result<AppContext> build_context_on_thread() {
  Job job;
  pthread_attr_t attr;
  pthread_t thread;
  if (pthread_attr_init(&attr) != 0 || pthread_attr_setstacksize(&attr, kContextStackBytes) != 0 ||
      pthread_create(&thread, &attr, run_job, &job) != 0) {
    std::fputs("unable to create thread with 8MiB stack\n", stderr);
    std::abort();
  }
  pthread_attr_destroy(&attr);
  pthread_join(thread, nullptr);
  return std::move(job.result);
}

}  // namespace obrivo
