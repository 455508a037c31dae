// The animation library's features (animations, exits, shared layout), loaded after the first
// screen: the start-up code holds only its light components.
export { domMax as default } from "framer-motion";
