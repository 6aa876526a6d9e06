# The Android bridge over JNI: whether a JDK is there, our Java callback wrappers and the
# stand-in SDK that the tests and `--sdk jvm` runs use. On by default when a JDK is found
# (Debian: default-jdk-headless); without one the build says so and leaves the bridge out.
set(HOOPDROP_JNI_ENABLED OFF)
if(HOOPDROP_JNI)
  find_package(Java 11 COMPONENTS Development QUIET)
  find_package(JNI QUIET)
  if(Java_FOUND AND JNI_FOUND)
    set(HOOPDROP_JNI_ENABLED ON)
  else()
    message(STATUS "hoopdrop: no JDK found (install default-jdk-headless): the JNI bridge and "
                   "its JVM tests are off")
  endif()
else()
  message(STATUS "hoopdrop: HOOPDROP_JNI is OFF: the JNI bridge and its JVM tests are off")
endif()

if(HOOPDROP_JNI_ENABLED)
  message(STATUS "hoopdrop: the JNI bridge is on (${JAVA_INCLUDE_PATH}, ${JAVA_JVM_LIBRARY})")
  include(UseJava)
  set(HOOPDROP_JAVA_DIR ${CMAKE_BINARY_DIR}/java)

  # The stand-in SDK and share component with their interfaces: what the phone's libraries
  # would be, recording every call.
  file(GLOB_RECURSE HOOPDROP_STANDIN_JAVA CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/java/*.java)
  add_jar(hoopdrop_standin_jar SOURCES ${HOOPDROP_STANDIN_JAVA}
          OUTPUT_NAME hoopdrop-standin OUTPUT_DIR ${HOOPDROP_JAVA_DIR})

  # Our callback wrappers, compiled against the SDK's interfaces.
  file(GLOB HOOPDROP_BRIDGE_JAVA CONFIGURE_DEPENDS
       ${CMAKE_SOURCE_DIR}/src/sdk/jni/java/hoopdrop/bridge/*.java)
  add_jar(hoopdrop_bridge_jar SOURCES ${HOOPDROP_BRIDGE_JAVA} INCLUDE_JARS hoopdrop_standin_jar
          OUTPUT_NAME hoopdrop-bridge OUTPUT_DIR ${HOOPDROP_JAVA_DIR})

  # The C++ side is two rooms: platform_jni (src/platform/CMakeLists.txt) and sdk_jni
  # (src/sdk/CMakeLists.txt), declared only while HOOPDROP_JNI_ENABLED.
endif()
