// On-camera presence for a recorded answer: attention, stability, posture and
// gesture, each 0..100, measured from face landmarks found in a handful of
// still frames of the recording. Everything runs inside the web view on files
// shipped with the UI; nothing is fetched from elsewhere.
//
// Installed as the global `computeVisualMetrics`, which the host API facade
// calls for every full analysis. The face-landmark kit itself (several MB of
// script, WebAssembly and model data) is only loaded on the first call, so
// pages that never analyse a video never pay for it.
(function (global) {
  'use strict';

  var document = global.document;

  var METADATA_TIMEOUT_MS = 8000;
  var FORCED_DURATION_SEEK_S = 1e9;
  var FORCED_DURATION_WAIT_MS = 2500;
  var FALLBACK_DURATION_S = 30;
  var MAX_DURATION_S = 120;
  var MIN_STEP_S = 0.3;
  // A recorded video that stops answering seeks would otherwise hold the
  // sampling loop forever: the wall-clock budget is only checked between frames.
  var SEEK_TIMEOUT_MS = 4000;
  // The kit's first call compiles its WebAssembly and unpacks its model; on a
  // slow machine that takes a while, but a kit that never answers must not
  // hold the analysis forever.
  var LANDMARKER_START_TIMEOUT_MS = 60000;

  var BUDGETS = {
    desktop: { targetFrames: 60, budgetMs: 90000 },
    mobile: { targetFrames: 12, budgetMs: 15000 },
  };

  var NOSE_TIP = 1;

  // Landmark indices of each eye in the kit's 478-point mesh (the last ten
  // points, iris rings and centres, come only with refined landmarks). "Left"
  // is the learner's own left eye, which sits on the right of an unmirrored
  // picture.
  var EYES = {
    Left: { inner: 362, outer: 263, upperLid: 386, lowerLid: 374, iris: 473 },
    Right: { inner: 133, outer: 33, upperLid: 159, lowerLid: 145, iris: 468 },
  };
  // Below this share of the eye's width the lids are taken as closed (a blink):
  // the iris point is then a guess and says nothing about where the eye looks.
  var MIN_LID_GAP = 0.05;

  var faceMeshRuntime = null; // promise of { detect(image) }, kept for the page's life

  // ---- Small helpers ----

  function now() {
    return global.performance && typeof global.performance.now === 'function'
      ? global.performance.now()
      : Date.now();
  }

  function clamp(value, low, high) {
    return Math.min(high, Math.max(low, value));
  }

  // Half up to one decimal. The tiny nudge keeps products such as 0.15 × 10,
  // which land just below 1.5 in binary, rounding the way a person would.
  function roundOneDecimal(value) {
    return Math.floor(value * 10 + 0.5 + 1e-9) / 10;
  }

  function score(value) {
    return roundOneDecimal(clamp(value, 0, 100));
  }

  function mean(values) {
    if (values.length === 0) return 0;
    var sum = 0;
    for (var i = 0; i < values.length; i += 1) sum += values[i];
    return sum / values.length;
  }

  function populationDeviation(values) {
    if (values.length < 2) return 0;
    var average = mean(values);
    var squares = 0;
    for (var i = 0; i < values.length; i += 1) squares += (values[i] - average) * (values[i] - average);
    return Math.sqrt(squares / values.length);
  }

  // Resolves with `promise`'s value, or with `fallback` after `ms`, whichever
  // comes first; the timer never outlives the race.
  function settleWithin(promise, ms, fallback) {
    return new Promise(function (resolve, reject) {
      var timer = global.setTimeout(function () {
        resolve(fallback);
      }, ms);
      promise.then(
        function (value) {
          global.clearTimeout(timer);
          resolve(value);
        },
        function (error) {
          global.clearTimeout(timer);
          reject(error);
        }
      );
    });
  }

  function nextEvent(target, names) {
    var remove = function () {};
    var promise = new Promise(function (resolve) {
      function handler(event) {
        remove();
        resolve(event.type);
      }
      names.forEach(function (name) {
        target.addEventListener(name, handler);
      });
      remove = function () {
        names.forEach(function (name) {
          target.removeEventListener(name, handler);
        });
      };
    });
    return { promise: promise, cancel: remove };
  }

  // ---- Sampling budget ----

  function isMobileLayout() {
    return Boolean(document.body && document.body.classList.contains('is-mobile'));
  }

  function samplingBudget() {
    return isMobileLayout() ? BUDGETS.mobile : BUDGETS.desktop;
  }

  // The moments worth sampling: evenly spread over the answer, never closer
  // than MIN_STEP_S. The sampling loop itself stops at the frame cap and the
  // wall-clock budget.
  function sampleTimes(duration, targetFrames) {
    var step = Math.max(MIN_STEP_S, duration / targetFrames);
    var times = [];
    for (var index = 0; index * step < duration; index += 1) {
      // Multiplying rather than accumulating keeps late frames from drifting.
      times.push(index * step);
    }
    return times;
  }

  // ---- Gaze from iris position ----

  // Eight eye-look scores (in/out/up/down for each eye, 0..1) from where each
  // iris centre sits inside its eye:
  //  - horizontally, along the line from the inner corner to the outer one:
  //    u = 0 at the inner corner, 0.5 halfway, 1 at the outer corner;
  //    lookIn = clamp((0.5 − u) × 2), lookOut = clamp((u − 0.5) × 2);
  //  - vertically, across that line, between the upper and lower lid points:
  //    v = 0 on the upper lid, 0.5 halfway, 1 on the lower lid;
  //    lookUp = clamp((0.5 − v) × 2), lookDown = clamp((v − 0.5) × 2).
  // So an iris centred in its eye scores 0 on all four, and one touching a
  // corner or a lid scores 1 towards it. Measuring along the eye's own axis
  // keeps a tilted head from reading as a sideways look, and x is scaled by
  // the picture's aspect so that both axes use the same unit. An eye whose
  // corners coincide or whose lids are closed gives no scores at all (they are
  // left out rather than counted as 0), nor does a mesh without iris points.
  function eyeLookScores(landmarks, aspect) {
    var scale = aspect > 0 && Number.isFinite(aspect) ? aspect : 1;
    var scores = {};
    if (!landmarks || landmarks.length < 478) return scores;

    function point(index) {
      var mark = landmarks[index];
      return mark ? { x: mark.x * scale, y: mark.y } : null;
    }

    Object.keys(EYES).forEach(function (side) {
      var eye = EYES[side];
      var inner = point(eye.inner);
      var outer = point(eye.outer);
      var upper = point(eye.upperLid);
      var lower = point(eye.lowerLid);
      var iris = point(eye.iris);
      if (!inner || !outer || !upper || !lower || !iris) return;

      var axisX = outer.x - inner.x;
      var axisY = outer.y - inner.y;
      var width = Math.hypot(axisX, axisY);
      if (!(width > 1e-6)) return;
      var alongX = axisX / width;
      var alongY = axisY / width;
      // Perpendicular to the eye's axis, pointing from the upper lid to the
      // lower one whichever side the axis runs.
      var acrossX = -alongY;
      var acrossY = alongX;
      if ((lower.x - upper.x) * acrossX + (lower.y - upper.y) * acrossY < 0) {
        acrossX = -acrossX;
        acrossY = -acrossY;
      }
      var upperAcross = upper.x * acrossX + upper.y * acrossY;
      var lowerAcross = lower.x * acrossX + lower.y * acrossY;
      var lidGap = lowerAcross - upperAcross;
      if (!(lidGap > MIN_LID_GAP * width)) return;

      var u = ((iris.x - inner.x) * alongX + (iris.y - inner.y) * alongY) / width;
      var v = (iris.x * acrossX + iris.y * acrossY - upperAcross) / lidGap;
      if (!Number.isFinite(u) || !Number.isFinite(v)) return;

      scores['eyeLookIn' + side] = clamp((0.5 - u) * 2, 0, 1);
      scores['eyeLookOut' + side] = clamp((u - 0.5) * 2, 0, 1);
      scores['eyeLookUp' + side] = clamp((0.5 - v) * 2, 0, 1);
      scores['eyeLookDown' + side] = clamp((v - 0.5) * 2, 0, 1);
    });
    return scores;
  }

  var GAZE_NAMES = [
    'eyeLookInLeft', 'eyeLookOutLeft', 'eyeLookUpLeft', 'eyeLookDownLeft',
    'eyeLookInRight', 'eyeLookOutRight', 'eyeLookUpRight', 'eyeLookDownRight',
  ];

  // Average of whichever eye-look scores are present, or null when none are.
  function gazeDeviation(scores) {
    var present = [];
    GAZE_NAMES.forEach(function (name) {
      if (typeof scores[name] === 'number' && Number.isFinite(scores[name])) present.push(scores[name]);
    });
    return present.length === 0 ? null : mean(present);
  }

  // ---- Scores ----

  // `frames` counts the frames taken; `observations` holds one entry per frame
  // with a face: { noseX, noseY, gaze } (gaze null when the eyes gave nothing).
  function presenceScores(frames, observations) {
    if (frames === 0 || observations.length === 0) {
      // Answering away from the camera is a result in itself, not missing data.
      return { attention: 0, stability: 0, posture: 0, gesture: 0 };
    }
    var presence = observations.length / frames;
    var gazes = [];
    var noseX = [];
    var noseY = [];
    observations.forEach(function (seen) {
      if (seen.gaze !== null && seen.gaze !== undefined) gazes.push(seen.gaze);
      noseX.push(seen.noseX);
      noseY.push(seen.noseY);
    });
    var gaze = mean(gazes);
    var movement = populationDeviation(noseX) + populationDeviation(noseY);
    return {
      attention: score(presence * 100 - gaze * 160),
      stability: score(100 - movement * 600),
      posture: score(100 - Math.abs(mean(noseY) - 0.45) * 250),
      gesture: score(movement * 500),
    };
  }

  // ---- The face-landmark kit ----

  // Where the kit's files live among the UI files, found from this script's
  // own address so that pages in other folders resolve the same place.
  var scriptUrl = document && document.currentScript && document.currentScript.src;
  function vendorFolder() {
    var base = scriptUrl || (document && document.baseURI) || global.location.href;
    return new URL(scriptUrl ? '../vendor/mediapipe/' : 'vendor/mediapipe/', base).href;
  }

  function loadKitScript() {
    if (typeof global.FaceMesh === 'function') return Promise.resolve();
    return new Promise(function (resolve, reject) {
      var script = document.createElement('script');
      script.src = vendorFolder() + 'face_mesh.js';
      script.async = true;
      script.onload = function () {
        if (typeof global.FaceMesh === 'function') resolve();
        else reject(new Error('face landmark kit loaded without FaceMesh'));
      };
      script.onerror = function () {
        reject(new Error('face landmark kit could not be loaded from ' + script.src));
      };
      (document.head || document.documentElement).appendChild(script);
    });
  }

  function createFaceMeshRuntime() {
    return loadKitScript().then(function () {
      var folder = vendorFolder();
      var mesh = new global.FaceMesh({
        locateFile: function (file) {
          return folder + file;
        },
      });
      // No detection-confidence option here: this build of the kit crashes on it.
      mesh.setOptions({
        maxNumFaces: 1,
        refineLandmarks: true,
        selfieMode: false,
        useCpuInference: true,
      });
      var latest = null;
      mesh.onResults(function (results) {
        latest = results;
      });
      // Serialised: the kit keeps one graph, and its results arrive through the
      // single listener above.
      var queue = Promise.resolve();
      function detect(image) {
        var run = queue.then(function () {
          latest = null;
          // The kit tracks a face from one frame to the next. Our frames are far
          // apart (and may come from another recording), so each is searched
          // afresh; that costs about a tenth of a second a frame, well inside
          // the budget, and a wrong carried-over crop can no longer hide a face.
          mesh.reset();
          return mesh.send({ image: image }).then(function () {
            var faces = latest && latest.multiFaceLandmarks;
            return faces && faces.length > 0 ? faces[0] : null;
          });
        });
        queue = run.catch(function () {});
        return run;
      }
      var started = settleWithin(mesh.initialize(), LANDMARKER_START_TIMEOUT_MS, 'timeout').then(function (outcome) {
        if (outcome === 'timeout') throw new Error('face landmark kit did not start');
        return { detect: detect };
      });
      return started;
    });
  }

  // A kit that failed to start stays failed: its files are part of the UI, so
  // trying again would only repeat the same failure, slowly.
  function faceLandmarker() {
    if (!faceMeshRuntime) faceMeshRuntime = createFaceMeshRuntime();
    return faceMeshRuntime;
  }

  // ---- The recording ----

  function base64ToBytes(text) {
    var payload = global.extractBase64FromDataUrl(text);
    var binary = global.atob(payload.replace(/\s+/g, ''));
    var bytes = new Uint8Array(binary.length);
    for (var i = 0; i < binary.length; i += 1) bytes[i] = binary.charCodeAt(i);
    return bytes;
  }

  function waitForMetadata(video) {
    if (video.readyState >= 1) return Promise.resolve();
    var arrived = nextEvent(video, ['loadedmetadata', 'error']);
    return settleWithin(arrived.promise, METADATA_TIMEOUT_MS, 'timeout').then(function (outcome) {
      arrived.cancel();
      if (outcome === 'error') throw new Error('video metadata load failed');
      if (outcome === 'timeout') throw new Error('video metadata timeout');
    });
  }

  function usableDuration(value) {
    return typeof value === 'number' && Number.isFinite(value) && value > 0;
  }

  // Moves the element to `seconds` and waits at most `waitMs` for
  // `eventName`; answers that name, 'timeout', or 'refused' when the element
  // would not move.
  function moveAndWait(video, seconds, eventName, waitMs) {
    var awaited = nextEvent(video, [eventName]);
    try {
      video.currentTime = seconds;
    } catch (error) {
      awaited.cancel();
      return Promise.resolve('refused');
    }
    return settleWithin(awaited.promise, waitMs, 'timeout').then(function (outcome) {
      awaited.cancel();
      return outcome;
    });
  }

  // Recorded WebM usually carries no duration until the element has been made
  // to look for the end of the file.
  function forceDuration(video) {
    return moveAndWait(video, FORCED_DURATION_SEEK_S, 'timeupdate', FORCED_DURATION_WAIT_MS).then(function (outcome) {
      if (outcome === 'refused') return null;
      var measured = usableDuration(video.duration) ? video.duration : null;
      try {
        video.currentTime = 0;
      } catch (error) {
        // Sampling seeks to its own first frame anyway.
      }
      return measured;
    });
  }

  function answerDuration(video, durationHint) {
    var chosen;
    if (durationHint > 0) chosen = Promise.resolve(durationHint);
    else if (usableDuration(video.duration)) chosen = Promise.resolve(video.duration);
    else chosen = forceDuration(video);
    return chosen.then(function (seconds) {
      return Math.min(usableDuration(seconds) ? seconds : FALLBACK_DURATION_S, MAX_DURATION_S);
    });
  }

  // Resolves true once the element has reached `seconds`, false when it gave
  // no sign within SEEK_TIMEOUT_MS (the frame is then skipped: whatever picture
  // is showing belongs to some other moment of the answer).
  function seekTo(video, seconds) {
    return moveAndWait(video, seconds, 'seeked', SEEK_TIMEOUT_MS).then(function (outcome) {
      return outcome !== 'timeout' && outcome !== 'refused';
    });
  }

  function sampleFaces(video, duration, landmarker) {
    var budget = samplingBudget();
    var times = sampleTimes(duration, budget.targetFrames);
    var aspect = video.videoWidth / video.videoHeight;
    var started = now();
    var frames = 0;
    var observations = [];

    function next(index) {
      if (index >= times.length || frames >= budget.targetFrames + 2) return Promise.resolve();
      if (now() - started > budget.budgetMs) return Promise.resolve();
      return seekTo(video, times[index]).then(function (reached) {
        if (!reached) return next(index + 1);
        frames += 1;
        return Promise.resolve()
          .then(function () {
            return landmarker.detect(video);
          })
          .then(
            function (landmarks) {
              if (!landmarks || !landmarks[NOSE_TIP]) return;
              observations.push({
                noseX: landmarks[NOSE_TIP].x,
                noseY: landmarks[NOSE_TIP].y,
                gaze: gazeDeviation(eyeLookScores(landmarks, aspect)),
              });
            },
            function () {
              // A frame the kit could not read counts as a frame without a face.
            }
          )
          .then(function () {
            return next(index + 1);
          });
      });
    }

    return next(0).then(function () {
      return presenceScores(frames, observations);
    });
  }

  function computeVisualMetrics(mediaBase64, durationHint) {
    var hint = Number(durationHint);
    if (!Number.isFinite(hint)) hint = 0;
    var url = null;
    var video = null;

    function release() {
      if (video) {
        try {
          video.removeAttribute('src');
          video.load();
        } catch (error) {
          // Nothing left to release.
        }
      }
      if (url) global.URL.revokeObjectURL(url);
    }

    return Promise.resolve()
      .then(function () {
        var bytes = base64ToBytes(mediaBase64);
        url = global.URL.createObjectURL(new global.Blob([bytes], { type: 'video/webm' }));
        video = document.createElement('video');
        video.muted = true;
        video.playsInline = true;
        video.preload = 'auto';
        var ready = waitForMetadata(video);
        video.src = url;
        return ready;
      })
      .then(function () {
        if (!video.videoWidth || !video.videoHeight) return null;
        return answerDuration(video, hint).then(function (duration) {
          return faceLandmarker().then(function (landmarker) {
            return sampleFaces(video, duration, landmarker);
          });
        });
      })
      .then(
        function (metrics) {
          release();
          return metrics;
        },
        function (error) {
          release();
          throw error;
        }
      );
  }

  // The gaze mapping is the part most worth checking on its own.
  computeVisualMetrics.eyeLookScores = eyeLookScores;
  global.computeVisualMetrics = computeVisualMetrics;
})(typeof window !== 'undefined' ? window : this);
