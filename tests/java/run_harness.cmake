# Runs the Java harness once (cmake -P) and fails on a harness failure, on any JNI misuse the
# checking VM reports, or when the expected log line does not appear exactly EXPECT_COUNT times.
# PRELOAD: the sanitizer runtime to preload into java (sanitizer builds). MAIN: the class to run
# (the harness by default).
if(PRELOAD)
  set(ENV{LD_PRELOAD} "${PRELOAD}")
  set(ENV{ASAN_OPTIONS} "handle_segv=0:allow_user_segv_handler=1:detect_leaks=0")
endif()
if(NOT MAIN)
  set(MAIN org.glimmora.salon.Harness)
endif()
# COMMA_LOCALE: the JVM runs under de_DE, a locale with a decimal comma, made here for the run
# (localedef, from Debian's locales package) and found through LOCPATH.
if(COMMA_LOCALE)
  string(RANDOM LENGTH 12 suffix)
  set(locales "/tmp/glimmora-jvm-locale-${suffix}")
  file(MAKE_DIRECTORY "${locales}")
  execute_process(COMMAND localedef -i de_DE -f UTF-8 "${locales}/de_DE.UTF-8"
    RESULT_VARIABLE made OUTPUT_QUIET ERROR_VARIABLE why)
  if(NOT EXISTS "${locales}/de_DE.UTF-8/LC_NUMERIC")
    message(FATAL_ERROR "cannot make the de_DE locale (localedef gave ${made}): ${why}")
  endif()
  set(ENV{LOCPATH} "${locales}")
  set(ENV{LC_ALL} "de_DE.UTF-8")
endif()
execute_process(
  COMMAND ${JAVA} -Xcheck:jni -Djava.library.path=${LIBDIR} ${PROPS}
          -cp ${LAUNCHER} org.glimmora.test.Launcher ${CLASSES} ${MAIN}
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(COMMA_LOCALE)
  file(REMOVE_RECURSE "${locales}")
endif()
message("${out}")
message("--- standard error ---\n${err}")
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the harness failed (exit ${rc})")
endif()
if("${out}${err}" MATCHES "((WARNING|FATAL ERROR) in native method|JNI local refs:)[^\n]*")
  message(FATAL_ERROR "the checking VM reported JNI misuse: ${CMAKE_MATCH_0}")
endif()
if(EXPECT)
  # A ";" inside a match would split it into two list entries.
  string(REPLACE ";" "." flat "${err}")
  string(REGEX MATCHALL "${EXPECT}" found "${flat}")
  list(LENGTH found n)
  if(NOT n EQUAL EXPECT_COUNT)
    message(FATAL_ERROR "expected ${EXPECT_COUNT} log line(s) matching \"${EXPECT}\", found ${n}")
  endif()
endif()
